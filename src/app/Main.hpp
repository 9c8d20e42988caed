// Main: the game's root display object and the owner of the game. Made only as a DocumentClass,
// which puts it in its container before setUp() builds the scene, so that the set-up finds the
// stage and its window; every object that setUp makes lives as long as Main. Main thread only.
//
// The class spans three files: Main.cpp (the scene, the widget makers, the decoration squares,
// the by-name table), MainFlow.cpp (the state machine: title, opening, events, choices, the smile
// fade, endings) and MainEventFiles.cpp (the cutting of the event pool, the entries and the
// endings, and the reading of choice values).
#pragma once

#include "app/GameEvent.hpp"
#include "app/SongPlayer.hpp"
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/events/MouseEvent.hpp"
#include "openfl/events/TimerEvent.hpp"
#include "openfl/text/TextField.hpp"
#include "openfl/text/TextFormat.hpp"
#include "openfl/utils/Timer.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/StringKeyMap.hpp"
#include "runtime/Text.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Main : public openfl::display::Sprite {
public:
    using Texts = std::vector<runtime::NullableString>;
    // Choices per event entry: slots 0 to 2 of the choice panel.
    static constexpr int kChoiceCount = 3;

    // One choice of an event entry: the label before the first "/", the value after it.
    struct Choice {
        std::string label;
        int32_t value = 0;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    // An event entry cut into its story script and its three choices (missing ones empty).
    struct EventEntry {
        std::string story;
        std::array<Choice, kChoiceCount> choices;
        friend bool operator==(const EventEntry&, const EventEntry&) = default;
    };

    Main() = default;
    std::string className() const override { return "Main"; }
    QUILLFEN_BY_NAME_MEMBERS(Main)
    static const runtime::Members<Main>& members();
    static runtime::ClassInfo classInfo();

    // --- the cutting of the event files (MainEventFiles.cpp) ---
    // The pool split at every ":", empty pieces kept; null gives one empty entry.
    static Texts cutPool(const runtime::NullableString& poolText);
    // One entry (null: empty) trimmed, split at LF, into story and choices.
    static EventEntry cutEntry(const runtime::NullableString& entry);
    // A choice line (null: empty): label before the first "/", value between it and the next.
    static Choice cutChoice(const runtime::NullableString& line);
    // The value text read as decimal or "0x" hexadecimal; 0 when it is not a number.
    static int32_t readChoiceValue(const std::string& valueText);
    // Ending k (0 low, 1 middle, 2 high) of end.dat split at ":"; null when the file has no part k.
    static runtime::NullableString cutEnding(const runtime::NullableString& endText, int k);

    // --- widget makers (Main.cpp) ---
    std::shared_ptr<openfl::text::TextField> createText(int32_t w, int32_t h, int32_t size,
                                                        std::optional<int32_t> color = std::nullopt,
                                                        const runtime::NullableString& text = std::nullopt);
    std::shared_ptr<openfl::display::SimpleButton> createButton(int32_t w, int32_t h);
    std::shared_ptr<openfl::text::TextFormat> getStageFont();
    void EffectT(openfl::events::TimerEvent& e);

    // --- the state machine (MainFlow.cpp) ---
    void start();
    void onClick(openfl::events::MouseEvent& e);
    void changeNext();
    void event_open();
    void event_next();
    void onClickButton(openfl::events::MouseEvent& e);
    void ImageT(openfl::events::TimerEvent& e);
    void event_next2();
    void event_end();
    void changeLove(int32_t n);
    void showImage(const std::string& name);
    static Texts ArrayDelete(const Texts& a, int32_t i);
    // Reached by name only: nothing in the game calls them.
    void showNext();
    void showLove();

    // Fields, in the order the game declares them. Public: the game state is plain data that the
    // by-name table, the tests and the benchmarks read and write as fields, not through accessors.
    std::shared_ptr<openfl::display::Bitmap> eveImage;
    std::shared_ptr<openfl::display::Sprite> hohoemiImage;
    std::shared_ptr<openfl::display::MovieClip> myStage;
    std::shared_ptr<openfl::display::Sprite> buttonSet;
    std::shared_ptr<openfl::text::TextField> lovetxtf;
    std::shared_ptr<openfl::text::TextField> txtF;
    // The game state: "title", "open", "event", "eventButton" or "end". The play area has its
    // "mouseUp" listener in every state but "eventButton"; the choice panel is visible only in
    // "eventButton"; the buttons carry their "click" listener from the start of an event until a
    // choice.
    runtime::NullableString eveID;
    int32_t eveCount = 0;
    int32_t eveCountMax = 0;
    int32_t love = 0;
    Texts eveStr;
    runtime::StringKeyMap<int32_t> event_button_uppara;
    int32_t StageWP = 0;
    int32_t StageHP = 0;
    // Runs, and the smile overlay lies on the play area, only during a smile fade.
    std::shared_ptr<openfl::utils::Timer> ImageTimer;
    int32_t ImageC = 0;
    std::shared_ptr<openfl::utils::Timer> EffectTimer;
    std::shared_ptr<GameEvent> GameEve;
    std::shared_ptr<SongPlayer> Song;
    std::vector<std::shared_ptr<openfl::display::Sprite>> effect;
    runtime::NullableString game_title;
    int32_t alMax = 0;

protected:
    // The game's set-up: builds the scene and shows the title; runs once, on the stage.
    void setUp();

private:
    void buildPlayArea();
    void buildSquares();
    void buildChoicePanel();
    void startPlayers();

    openfl::events::Listener clickListener() { return openfl::events::Listener::bind(this, &Main::onClick); }
    openfl::events::Listener buttonListener() {
        return openfl::events::Listener::bind(this, &Main::onClickButton);
    }
    std::shared_ptr<openfl::text::TextField> choiceLabel(int k) const;
    std::shared_ptr<openfl::display::SimpleButton> choiceButton(int k) const;
    void dealChoices(const EventEntry& entry);
    void writeLove();
};
