// Sections: construction, the game's operations, line reading, typing, stopping and ending,
// members reached by name, the by-name table.
#include "app/GameEvent.hpp"

#include "lime/text/UTF8String.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/Error.hpp"
#include "runtime/Utf8.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {
// Each tick of the player's timer types one code point, so a 20-code-point line takes about 20
// ticks of this delay.
constexpr double kTypingDelayMs = 10;
// Matched as a prefix, so any line that starts with these characters ends the script.
constexpr char kEndMark[] = "[end]";

// The text in pieces of `count` code points, the last one shorter; a count below 1 gives an empty
// piece and then the whole text, as a single cut at 0 does. The text must measure (utf8Length).
std::vector<std::string> cutEvery(std::string_view text, int32_t count) {
    // Example: count 0 on "abc" gives {"", "abc"}.
    if (count < 1) return {std::string(), std::string(text)};
    std::vector<std::string> pieces;
    // Example: "abcde" with count 2 gives "ab", "cd", "e"; an empty text gives no piece at all.
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        // Steps one code point by the byte length its lead byte announces, so a multi-byte
        // character is never split between two pieces.
        for (int32_t n = 0; n < count && end < text.size(); ++n)
            end += static_cast<size_t>(runtime::utf8SequenceLength(static_cast<unsigned char>(text[end])));
        // Keeps substr's range inside the text whatever length the last lead byte announces.
        end = std::min(end, text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}
} // namespace

int32_t GameEvent::_TextSpeedMax = 1;

// --- construction ---

GameEvent::GameEvent(std::shared_ptr<openfl::text::TextField> textField, int32_t wc, int32_t hc)
    : eveTextF(std::move(textField)), _txt_wc(wc), _txt_hc(hc),
      StrShowTimer(std::make_shared<openfl::utils::Timer>(kTypingDelayMs)) {
    // Checked only in builds without NDEBUG.
    assert(wc >= 1 && hc >= 1 && "a page needs at least one line of at least one code point");
    // Made stopped, with nothing listening yet; start() attaches the listener and starts it.
    StrShowTimer->stop();
    // Before any start, checkEvent reports the script as finished and readLine would only stop the
    // page.
    _endflag = true;
}

GameEvent::GameEvent(Unconstructed)
    : _txt_wc(0), _txt_hc(0), StrShowTimer(std::make_shared<openfl::utils::Timer>(kTypingDelayMs)) {}

openfl::events::Listener GameEvent::timerListener() {
    return openfl::events::Listener::bind(this, &GameEvent::onTimer);
}

// --- the game's operations ---

void GameEvent::start(const runtime::NullableString& script) {
    // Resets the counters and all four flags, so start works again after an earlier script ended.
    _count_str = 0;
    _count_text = 0;
    setFieldText("");
    _textStopFlag = _endmarkflag = _endflag = _endflag2 = false;
    // The lines are the script trimmed and split at each LF; _count_line 0 points at the first.
    _allLine = runtime::splitText(runtime::trimWhitespace(script), "\n");
    _count_line = 0;
    // The first line is read, and cut if long, before the timer runs, so the first tick already
    // has a line to type.
    readLine();
    // When the first line is the end mark, end() has already stopped everything and the timer is
    // not started.
    if (!_endmarkflag) StrShowTimer->start();
    StrShowTimer->addEventListener(openfl::events::TimerEvent::TIMER, timerListener());
}

void GameEvent::next() {
    // A stopped page means its typing is done, so next turns the page; otherwise it types the rest
    // of this page at once.
    if (_textStopFlag)
        nextShow();
    else
        showall();
}

// --- line reading ---

int32_t GameEvent::lineCount() const { return _allLine ? static_cast<int32_t>(_allLine->size()) : 0; }

void GameEvent::readRawLine() {
    // Out of range, past the end or a negative count written by name, yields a null line instead
    // of reading outside the list.
    const bool inRange = _count_line >= 0 && _count_line < lineCount();
    _line = inRange ? runtime::NullableString((*_allLine)[static_cast<size_t>(_count_line)]) : std::nullopt;
    ++_count_line;
    // Example: with three lines, reading index 2 moves _count_line to 3 and sets _endflag, so
    // checkEvent is true while that line still types.
    if (_count_line >= lineCount()) _endflag = true;
}

void GameEvent::readLine() {
    // Once the last line has been read, asking for another only stops the page; nextShow then sees
    // _endflag and ends.
    if (_endflag) {
        textStop();
        return;
    }
    readRawLine();
    // A blank line ends a page that already holds finished lines; at a page start it is skipped by
    // reading the following line, unless it was the last.
    if (_line && _line->empty()) {
        if (_count_text != 0) {
            textStop();
            return;
        }
        if (!_endflag) readRawLine();
    }
    // Cutting comes before the end-mark test, so the test sees only the first piece of a long
    // line.
    cutLongLine();
    if (isEndMark(_line)) {
        // The end mark is never typed: the line is emptied, and end() stops the timer and takes
        // its listener off.
        _line = "";
        _endflag = _endflag2 = _endmarkflag = true;
        end();
    } else {
        _endflag2 = false;
    }
}

// The line is cut into all its pieces at once, which are the lines that cutting each rest again
// would give: a rest cut one piece at a time was copied whole for every piece, so a long line
// cost time and memory in the square of its length. The line has been measured whole, so no
// piece can fail to decode later.
void GameEvent::cutLongLine() {
    const int32_t length = runtime::utf8Length(_line);
    // Lines of at most _txt_wc code points stay whole; with wc 20, 20 code points pass and 21
    // become a 20-piece and a 1-piece.
    if (length - 1 < _txt_wc) return;
    std::vector<std::string> pieces = cutEvery(*_line, _txt_wc);
    _line = std::move(pieces.front());
    // A null list, as written by name, becomes empty so the rest still has a place.
    if (!_allLine) _allLine.emplace();
    // The rest goes right after the current line, where _count_line already points, so the
    // following reads take the pieces in order.
    const auto at = static_cast<size_t>(std::clamp(_count_line, 0, lineCount()));
    _allLine->insert(_allLine->begin() + static_cast<std::ptrdiff_t>(at),
                     std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
    // The pieces now follow, so the line just read is no longer the last even if reading it set
    // _endflag.
    _endflag = false;
}

bool GameEvent::isEndMark(const runtime::NullableString& line) {
    // compare clamps to the line's length, so a line shorter than the mark simply differs.
    return line && line->compare(0, std::strlen(kEndMark), kEndMark) == 0;
}

// --- typing ---

void GameEvent::setFieldText(const std::string& text) {
    // Without a field, as in the empty form, typing changes no text.
    if (eveTextF) eveTextF->setText(text);
}

void GameEvent::show() {
    // The field is read back each tick and one code point appended, so text put into the field
    // meanwhile stays in front of what follows.
    const std::string codePoint = runtime::utf8Substring(_line, _count_str, 1);
    const runtime::NullableString shown = eveTextF ? runtime::NullableString(eveTextF->text()) : std::nullopt;
    setFieldText(lime::text::UTF8String::plus(shown, codePoint).value_or(""));
    ++_count_str;
    // A line is done once _count_str reaches its code-point length; an empty line is done after
    // its one tick.
    if (_count_str < runtime::utf8Length(_line)) return;
    ++_count_text;
    // Each finished line counts toward the page; with hc 10 the tenth finished line stops the page
    // instead of reading on.
    if (_count_text < _txt_hc) {
        _count_str = 0;
        readLine();
    } else {
        textStop();
    }
}

void GameEvent::showall() {
    // The loop takes over from the timer for the rest of the page.
    StrShowTimer->stop();
    while (!_textStopFlag) {
        show();
        // An end mark has already stopped the page through end(), so nothing is left to do.
        if (_endmarkflag) return;
    }
    textStop();
}

void GameEvent::onTimer(openfl::events::TimerEvent&) { show(); }

// --- stopping and ending ---

void GameEvent::textStop() {
    // Only the timer stops; its listener stays, so nextShow or reStartTimer resumes typing.
    _textStopFlag = true;
    StrShowTimer->stop();
}

void GameEvent::end() {
    _textStopFlag = true;
    StrShowTimer->stop();
    // Unlike textStop, this also takes the listener off the timer.
    StrShowTimer->removeEventListener(openfl::events::TimerEvent::TIMER, timerListener());
}

void GameEvent::nextShow() {
    // The flag is cleared first so the page turned here can be typed; at the script's end, end()
    // sets it again.
    _textStopFlag = false;
    if (_endflag) {
        end();
        return;
    }
    // A new page starts empty, with the line and page counters at zero.
    _count_str = 0;
    _count_text = 0;
    setFieldText("");
    readLine();
    if (!_endmarkflag) StrShowTimer->start();
}

// --- members reached by name ---

void GameEvent::clear() {
    // Replaces the script with an empty one but leaves the flags and the timer as they are.
    _allLine.emplace();
    _line = "";
    _count_line = _count_str = _count_text = 0;
    setFieldText("");
}

void GameEvent::clearText() {
    _count_str = _count_text = 0;
    setFieldText("");
}

void GameEvent::rLine() {
    // Moves one line on without cutting or end-mark handling, and only while lines remain.
    if (!_endflag) readRawLine();
}

void GameEvent::stopTimer() { StrShowTimer->stop(); }

void GameEvent::reStartTimer() {
    // Restarts only a page still typing; a stopped page stays stopped.
    if (!_textStopFlag) StrShowTimer->start();
}

void GameEvent::startStrShowTimer() { StrShowTimer->start(); }
void GameEvent::stopStrShowTimer() { StrShowTimer->stop(); }

namespace {
template <class T>
std::shared_ptr<T> childAs(const std::shared_ptr<openfl::display::MovieClip>& container,
                           const std::string& name) {
    // No container or no child of that name gives null; a child of another type throws "Invalid
    // Cast".
    if (!container) return nullptr;
    auto child = container->getChildByName(name);
    if (!child) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(child);
    if (!typed) runtime::throwError("Invalid Cast");
    return typed;
}
} // namespace

std::shared_ptr<openfl::display::MovieClip>
GameEvent::getClip(const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name) {
    return childAs<openfl::display::MovieClip>(container, name);
}

std::shared_ptr<openfl::text::TextField>
GameEvent::getClip2TextF(const std::shared_ptr<openfl::display::MovieClip>& container,
                         const std::string& name) {
    return childAs<openfl::text::TextField>(container, name);
}

std::shared_ptr<openfl::display::SimpleButton>
GameEvent::getClip2Button(const std::shared_ptr<openfl::display::MovieClip>& container,
                          const std::string& name) {
    return childAs<openfl::display::SimpleButton>(container, name);
}

// --- the by-name table ---

namespace {
using runtime::Dynamic;
using G = GameEvent;

void addFields(runtime::Members<GameEvent>& t) {
    t.field("eveTextF", &G::eveTextF);
    t.field("_txt_wc", &G::_txt_wc);
    t.field("_txt_hc", &G::_txt_hc);
    // Only a timer is taken: the player always has one.
    t.field(
        "StrShowTimer", [](const G& g) { return Dynamic(g.StrShowTimer); },
        [](G& g, const Dynamic& v) {
            // A value that is not a timer leaves the current one in place, so this path never
            // makes StrShowTimer null.
            if (auto timer = v.as<openfl::utils::Timer>()) g.StrShowTimer = std::move(timer);
        });
    t.field("_textStopFlag", &G::_textStopFlag);
    t.field("_endmarkflag", &G::_endmarkflag);
    t.field("_endflag", &G::_endflag);
    t.field("_endflag2", &G::_endflag2);
    t.field("_allStr", &G::_allStr);
    t.field("_allEvent", &G::_allEvent);
    t.field("_allText", &G::_allText);
    t.field("_allLine", &G::_allLine);
    t.field("_line", &G::_line);
    t.field("_count_text", &G::_count_text);
    t.field("_count_line", &G::_count_line);
    t.field("_count_str", &G::_count_str);
    t.field("_font", &G::_font);
    t.field("_format", &G::_format);
    t.field("_fontsize", &G::_fontsize);
}

void addMethods(runtime::Members<GameEvent>& t) {
    t.method("start", &G::start);
    t.method("next", &G::next);
    t.method("checkEvent", &G::checkEvent);
    t.method("readLine", &G::readLine);
    t.method("show", &G::show);
    t.method("showall", &G::showall);
    t.method("textStop", &G::textStop);
    t.method("nextShow", &G::nextShow);
    t.method("end", &G::end);
    // The listener ignores its event, so any or none will do.
    t.listener("onTimer", &G::onTimer, [] {
        return std::make_shared<openfl::events::TimerEvent>(openfl::events::TimerEvent::TIMER);
    });
    t.method("clear", &G::clear);
    t.method("clearText", &G::clearText);
    t.method("rLine", &G::rLine);
    t.method("stopTimer", &G::stopTimer);
    t.method("reStartTimer", &G::reStartTimer);
    t.method("startStrShowTimer", &G::startStrShowTimer);
    t.method("stopStrShowTimer", &G::stopStrShowTimer);
    t.method("check_textStop", &G::check_textStop);
    t.method("getClip", &G::getClip);
    t.method("getClip2TextF", &G::getClip2TextF);
    t.method("getClip2Button", &G::getClip2Button);
    t.method("se", &G::se);
    t.method("sys", &G::sys);
    t.method("sysTitle", &G::sysTitle);
}
} // namespace

const runtime::Members<GameEvent>& GameEvent::members() {
    // Built once, on the first call; a function-local static is initialized only once even when
    // first calls overlap.
    static const runtime::Members<GameEvent> table = [] {
        runtime::Members<GameEvent> t;
        addFields(t);
        addMethods(t);
        return t;
    }();
    return table;
}

runtime::ClassInfo GameEvent::classInfo() {
    runtime::ClassInfo info;
    info.name = "GameEvent";
    info.create = [](const std::vector<Dynamic>& args) -> runtime::ObjectPtr {
        // Arguments by position: text field, code points per line, lines per page.
        return std::make_shared<GameEvent>(runtime::argAt(args, 0).as<openfl::text::TextField>(),
                                           runtime::toInt32(runtime::argAt(args, 1)),
                                           runtime::toInt32(runtime::argAt(args, 2)));
    };
    // The empty form skips the constructor's assertion and its timer stop.
    info.createEmpty = []() -> runtime::ObjectPtr { return std::make_shared<GameEvent>(Unconstructed{}); };
    info.staticNames = {"_TextSpeedMax"};
    // The member names come from the by-name table, so a name added there shows up here too.
    info.memberNames = members().names();
    return info;
}
