// The state machine: the title, the opening, the events and their choices, the smile fade, the
// endings; the affection value and the event picture. Sections: diagnostics, the states, the
// choices and the fade, the helpers.
#include "app/Main.hpp"

#include "openfl/display/BitmapData.hpp"
#include "openfl/utils/Assets.hpp"
#include "runtime/Random.hpp"
#include "runtime/Trace.hpp"

#include <algorithm>

namespace {
// A choice whose value is 20 or more starts the smile fade before the next event; a value of 19 or
// less goes straight on.
constexpr int32_t kFadeValue = 20;
// The upper bound of the affection value; changeLove keeps love within 0 to 999.
constexpr int32_t kLoveMax = 999;

// The diagnostic lines of the game, at their fixed positions.
void trace(const std::string& text, int line, const char* method) {
    // The line numbers passed in are fixed positions of the diagnostic format, not lines of this
    // file.
    runtime::traceMessage(runtime::Dynamic(text), runtime::SourcePosition{"Main", line, "Main", method});
}

std::string slotName(const char* prefix, int k) { return prefix + std::to_string(k); }
} // namespace

// --- the states ---

void Main::start() {
    showImage("back");
    txtF->setText("quillfen");
    eveID = "title";
    // The pool is read again on every start, so each run draws from the full pool.
    eveStr = cutPool(openfl::utils::Assets::getText("assets/news.dat"));
    eveCount = 0;
    love = 0;
    writeLove();
    // This listener lets play-area clicks advance the title; changeNext removes it while choices
    // are shown, and event_next2 adds it back.
    myStage->addEventListener(openfl::events::MouseEvent::MOUSE_UP, clickListener());
}

void Main::onClick(openfl::events::MouseEvent& e) {
    const auto* current = dynamic_cast<const openfl::display::DisplayObject*>(e.currentTarget());
    // Only clicks whose current target is the object named "Stage" count; anything else is
    // ignored.
    if (!current || current->name() != "Stage") return;
    trace("onclick:Stage", 196, "onClick");
    // When GameEve->checkEvent() reports true the state moves on; otherwise GameEve->next() is
    // asked to go on within the current text.
    if (GameEve->checkEvent())
        changeNext();
    else
        GameEve->next();
}

// The transitions are title to open, open to the first event, event to eventButton, and end back
// to start. In "eventButton" nothing happens, because the choice buttons drive that state.
void Main::changeNext() {
    if (eveID == "event") {
        eveID = "eventButton";
        buttonSet->setVisible(true);
        // Without this, a play-area click could advance the state while the choices are waiting.
        myStage->removeEventListener(openfl::events::MouseEvent::MOUSE_UP, clickListener());
    } else if (eveID == "end") {
        start();
    } else if (eveID == "open") {
        // The count restarts here, so every run plays eveCountMax events.
        eveCount = 0;
        event_next();
    } else if (eveID == "title") {
        event_open();
    }
}

void Main::event_open() {
    trace("event open", 280, "event_open");
    GameEve->start(openfl::utils::Assets::getText("assets/opn.dat"));
    eveID = "open";
}

void Main::event_next() {
    eveID = "event";
    const auto left = static_cast<int32_t>(eveStr.size());
    // n is drawn among the entries still left.
    const int32_t n = runtime::randomBelow(left);
    trace("Event:" + std::to_string(n) + "(" + std::to_string(left), 290, "event_next");
    // The guard covers an empty pool: with left 0, drawn is null, and cutEntry gives an empty
    // story and three empty choices.
    const runtime::NullableString drawn = n < left ? eveStr[static_cast<size_t>(n)] : std::nullopt;
    // Removing the drawn entry means no entry repeats within a run.
    eveStr = ArrayDelete(eveStr, n);
    const EventEntry entry = cutEntry(drawn);
    dealChoices(entry);
    showImage("01");
    Song->playSound("assets/bgm/news.wav", 1);
    GameEve->start(entry.story);
}

void Main::event_next2() {
    ++eveCount;
    // With eveCountMax 5, the fifth choice raises eveCount to 5, and the ending follows instead of
    // a sixth event.
    if (eveCount < eveCountMax)
        event_next();
    else
        event_end();
    myStage->addEventListener(openfl::events::MouseEvent::MOUSE_UP, clickListener());
}

void Main::event_end() {
    eveID = "end";
    const runtime::NullableString endText = openfl::utils::Assets::getText("assets/end.dat");
    int part = 0;
    // The thresholds scale with the number of events. With eveCountMax 5, love of 85 or more gives
    // part 2, love of 50 to 84 gives part 1, and anything lower gives part 0 with the picture left
    // as it was.
    if (love >= 17 * eveCountMax) {
        showImage("end2");
        part = 2;
    } else if (love >= 10 * eveCountMax) {
        showImage("end1");
        part = 1;
    }
    GameEve->start(cutEnding(endText, part));
}

// --- the choices and the fade ---

void Main::dealChoices(const EventEntry& entry) {
    // The slots still free. Each choice takes one at random, so the three choices are shuffled
    // across buttons 0 to 2.
    std::vector<int> free{0, 1, 2};
    for (const Choice& choice : entry.choices) {
        const int32_t j = runtime::randomBelow(static_cast<int32_t>(free.size()));
        const int k = free[static_cast<size_t>(j)];
        free.erase(free.begin() + j);
        choiceLabel(k)->setText(choice.label);
        choiceButton(k)->addEventListener(openfl::events::MouseEvent::CLICK, buttonListener());
        // The key "btn"+k is the button's name, which onClickButton looks up to find the value of
        // the clicked slot.
        event_button_uppara.set(slotName("btn", k), choice.value);
    }
}

void Main::onClickButton(openfl::events::MouseEvent& e) {
    trace("onclick:Button", 207, "onClickButton");
    // All three listeners are removed first, so a second click before the next event does nothing.
    for (int k = 0; k < kChoiceCount; ++k)
        choiceButton(k)->removeEventListener(openfl::events::MouseEvent::CLICK, buttonListener());
    buttonSet->setVisible(false);
    const auto* clicked = dynamic_cast<const openfl::display::DisplayObject*>(e.currentTarget());
    // A clicked object with no stored name counts as value 0.
    const int32_t* value = clicked ? event_button_uppara.get(clicked->name()) : nullptr;
    const int32_t v = value ? *value : 0;
    changeLove(v);
    if (v < kFadeValue) {
        event_next2();
        return;
    }
    Song->playSound("assets/bgm/love.wav", 1);
    myStage->addChild(hohoemiImage);
    hohoemiImage->setAlpha(1);
    // The fade counts down by 10 per tick. With alMax 100, ImageC starts at 300 and alpha stays 1
    // until ImageC reaches 100, then falls by 0.1 per tick toward 0.
    ImageC = 3 * alMax;
    trace("ImageTimer Start", 224, "onClickButton");
    ImageTimer->start();
    txtF->setText("");
    // When this choice ends the last event, the back picture is shown while the fade runs.
    if (eveCount + 1 >= eveCountMax) showImage("back");
}

void Main::ImageT(openfl::events::TimerEvent&) {
    // When the countdown passes zero, the overlay is removed and the timer stopped before the game
    // continues, so that event_next2 runs once.
    if (ImageC < 0) {
        myStage->removeChild(hohoemiImage.get());
        ImageTimer->stop();
        event_next2();
        return;
    }
    ImageC -= 10;
    if (ImageC <= alMax) hohoemiImage->setAlpha(static_cast<double>(ImageC) / alMax);
}

// --- the helpers ---

void Main::changeLove(int32_t n) {
    // The sum is taken in 64 bits so that love + n cannot overflow before the clamp. With love 990
    // and n 20 the result is 999; with love 5 and n -10 it is 0.
    const int64_t sum = int64_t(love) + n;
    love = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kLoveMax));
    writeLove();
}

void Main::writeLove() { lovetxtf->setText("Love:" + std::to_string(love)); }

void Main::showImage(const std::string& name) {
    auto picture = openfl::utils::Assets::getBitmapData("assets/img/" + name + ".jpg");
    const auto& shown = eveImage->bitmapData();
    // When the same bitmap data is returned again, nothing is disposed or replaced.
    if (picture == shown) return;
    if (shown) shown->dispose();
    eveImage->setBitmapData(std::move(picture));
}

// The result is a copy without index i; any i outside 0 to size-1 gives an unchanged copy.
Main::Texts Main::ArrayDelete(const Texts& a, int32_t i) {
    Texts rest;
    for (size_t at = 0; at < a.size(); ++at)
        if (static_cast<int64_t>(at) != i) rest.push_back(a[at]);
    return rest;
}

void Main::showNext() { GameEve->next(); }
void Main::showLove() { writeLove(); }

std::shared_ptr<openfl::text::TextField> Main::choiceLabel(int k) const {
    // The result is null when the panel has no child named "txt"+k or that child is not a
    // TextField.
    return std::dynamic_pointer_cast<openfl::text::TextField>(buttonSet->getChildByName(slotName("txt", k)));
}

std::shared_ptr<openfl::display::SimpleButton> Main::choiceButton(int k) const {
    return std::dynamic_pointer_cast<openfl::display::SimpleButton>(
        buttonSet->getChildByName(slotName("btn", k)));
}
