// GameEvent: the event text player. Types an event script into a text field one code point per
// tick of its own 10 ms timer, page by page; `next` finishes or turns a page, `checkEvent` tells
// when the script has been read to its end (from the moment its last line is read, while that
// line may still be typing). The field is shared with its owner; the player keeps no copy of
// what it typed but reads the field back at every tick. Main thread only.
//
// Script lines: the script trimmed and split at LF (a CR stays part of its line); a line longer
// than `_txt_wc` code points is cut and its rest becomes the next line; a blank line after a
// finished line ends the page, one at a page start is skipped; a page holds `_txt_hc` lines; a
// line beginning "[end]" ends the script untyped. Invalid UTF-8 fails with "Invalid UTF8" from
// the operation that meets it, leaving the fields as they were at that moment.
// runtime::Object is only the carrier of access by name: the class registers no base class.
#pragma once

#include "openfl/events/TimerEvent.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/text/TextField.hpp"
#include "openfl/text/TextFormat.hpp"
#include "openfl/utils/Timer.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"
#include "runtime/Text.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace openfl::display {
class MovieClip;
class SimpleButton;
} // namespace openfl::display

class GameEvent : public runtime::Object {
    struct Unconstructed {}; // for the registry's constructor-less form only

public:
    explicit GameEvent(Unconstructed);
    using Lines = std::optional<std::vector<std::string>>;

    // wc: code points per line, hc: lines per page; both at least 1. The timer is made stopped.
    GameEvent(std::shared_ptr<openfl::text::TextField> textField, int32_t wc, int32_t hc);
    std::string className() const override { return "GameEvent"; }
    QUILLFEN_BY_NAME_MEMBERS(GameEvent)
    static const runtime::Members<GameEvent>& members();
    // The registry entry: created from (text field, wc, hc); the constructor-less form has every
    // field zero or null but its timer.
    static runtime::ClassInfo classInfo();

    // --- used by the game ---
    // Empties the field and types the script (null: the empty script) from its first line.
    void start(const runtime::NullableString& script);
    // Types the rest of the page at once, or empties the field and types the next page.
    void next();
    bool checkEvent() const { return _endflag; }

    // --- the player's own steps ---
    void readLine();
    void show();
    void showall();
    void textStop();
    void nextShow();
    void end();
    void onTimer(openfl::events::TimerEvent& event);

    // --- reached by name only; they keep none of the player's invariants ---
    void clear();
    void clearText();
    void rLine();
    void stopTimer();
    void reStartTimer();
    void startStrShowTimer();
    void stopStrShowTimer();
    bool check_textStop() const { return _textStopFlag; }
    static std::shared_ptr<openfl::display::MovieClip>
    getClip(const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name);
    static std::shared_ptr<openfl::text::TextField>
    getClip2TextF(const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name);
    static std::shared_ptr<openfl::display::SimpleButton>
    getClip2Button(const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name);
    void se() {}
    void sys(const runtime::NullableString&) {}
    void sysTitle(const runtime::NullableString&) {}

    // Set to 1 at start-up; nothing reads it.
    static int32_t _TextSpeedMax;

    // Fields, in the order the player declares them. Public: the player's state is plain data that
    // its owner, the by-name table and the tests read and write as fields; the class keeps no
    // invariant among them beyond those stated above.
    std::shared_ptr<openfl::text::TextField> eveTextF;
    int32_t _txt_wc;
    int32_t _txt_hc;
    std::shared_ptr<openfl::utils::Timer> StrShowTimer;
    bool _textStopFlag = false;
    bool _endmarkflag = false;
    bool _endflag = false;
    bool _endflag2 = false;
    runtime::NullableString _allStr;
    Lines _allEvent;
    Lines _allText;
    Lines _allLine;
    runtime::NullableString _line;
    int32_t _count_text = 0;
    int32_t _count_line = 0;
    int32_t _count_str = 0;
    std::shared_ptr<openfl::text::Font> _font;
    std::shared_ptr<openfl::text::TextFormat> _format;
    int32_t _fontsize = 0;

private:
    openfl::events::Listener timerListener();
    int32_t lineCount() const;
    // _line becomes the line at _count_line (null past the end), _count_line moves on, and
    // _endflag is set when that was the last line.
    void readRawLine();
    void cutLongLine();
    static bool isEndMark(const runtime::NullableString& line);
    void setFieldText(const std::string& text);
};
