// Main on the fake native module with a fixed random sequence: the scene it builds, the
// decoration squares, and the game's states from the title through events, choices, the smile
// fade and the endings back to the title.
#include "app/GameRun.hpp"

#include "openfl/display/BitmapData.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using testsupport::GameFiles;
using testsupport::GamePack;

namespace {

// Helpers that walk the game through its states by clicks alone, on top of GameRun's captured
// traces and fixed draws. An ASSERT inside a helper returns only from that helper, so a drift from
// the expected flow is reported at the step where it happened.
class MainFlow : public testsupport::GameRun {
protected:
    // From "event": the story read, the panel shown, slot k chosen.
    void choose(int k) {
        // The story is read to its end first, because a click made while the script is still
        // typing only advances the text; the next click on the play area then opens the choice
        // panel, which moves eveID to "eventButton".
        readScript();
        clickPlayArea();
        ASSERT_EQ(game->eveID, "eventButton");
        // Slot k lies at stage y 450 + 30k + 10, which is the panel's y of 420, plus the button's
        // 30(k+1), plus 10 into its 20-pixel height; x 630 is the panel's 430 plus 200 into the
        // 400-wide button. For k = 0 that gives (630, 460).
        clickSlot(k);
    }
    // From the title: the opening read, the first event started.
    void toFirstEvent() {
        // The first click on the title starts the opening script, readScript finishes it, and the
        // next click starts the first event, which takes its four draws from draws, or 0 once
        // draws is empty.
        clickPlayArea();
        readScript();
        clickPlayArea();
        ASSERT_EQ(game->eveID, "event");
    }
    // The play area listens for "mouseUp" only while no choice panel is up, so the flow tests use
    // this listener to tell which part of the scene owns the clicks.
    bool hasStageListener() const { return game->myStage->hasEventListener("mouseUp"); }
    // The buttons' "click" listeners are dealt anew at each event, so their presence shows that an
    // event has been set up.
    bool buttonHasListener(int k) const {
        return game->buttonSet->getChildByName("btn" + std::to_string(k))->hasEventListener("click");
    }
};

// A pool of six entries whose three choices are all worth values[k].
std::string poolOfValues(const std::vector<int>& values) {
    // For example, {10, 9} gives "s0\na/10\nb/10\nc/10:s1\na/9\nb/9\nc/9". Whichever slot is
    // chosen and whichever entry is drawn, an event at index k adds values[k], so the love total
    // depends only on the count of events played.
    std::string text;
    for (size_t k = 0; k < values.size(); ++k) {
        const std::string v = std::to_string(values[k]);
        text += (k ? ":" : "") + std::string("s") + std::to_string(k) + "\na/" + v + "\nb/" + v + "\nc/" + v;
    }
    return text;
}

} // namespace

TEST_F(MainFlow, TheConstructorBuildsTheSceneInItsOrder) {
    // Each square takes three draws in turn, x, y and rotation, so square i gets 100+i, 200+i and
    // 10i.
    for (int i = 0; i < 10; ++i) draws.insert(draws.end(), {100 + i, 200 + i, 10 * i});
    // The files are given in this order: the opening text, the event pool, then end.dat.
    begin({"opening", pool(6), "l:m:h"});
    ASSERT_EQ(game->numChildren(), 1);
    EXPECT_EQ(game->getChildAt(0), game->myStage);
    EXPECT_EQ(game->myStage->name(), "Stage");
    const auto& area = *game->myStage;
    // The fifteen children are the background, the event picture, the ten squares, the story text,
    // the choice panel and the love text; the indices 2+i, 12, 13 and 14 used below depend on this
    // order.
    ASSERT_EQ(area.numChildren(), 15);
    auto background = std::dynamic_pointer_cast<openfl::display::Bitmap>(area.getChildAt(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->bitmapData()->width(), 800);
    EXPECT_EQ(background->bitmapData()->height(), 600);
    EXPECT_EQ(background->bitmapData()->getPixel32(799, 599), 0xFFFFFFFFu);
    EXPECT_EQ(area.getChildAt(1), game->eveImage);
    // The title shows the picture "back", and the same picture comes back whenever a run returns
    // to the title.
    EXPECT_EQ(shownColour(), GamePack::colourOf("back"));
    ASSERT_EQ(game->effect.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto& square = game->effect[static_cast<size_t>(i)];
        EXPECT_EQ(area.getChildAt(2 + i), square) << i;
        EXPECT_EQ(square->x(), 100 + i);
        EXPECT_EQ(square->y(), 200 + i);
        EXPECT_EQ(square->rotation(), 10 * i);
        auto picture = std::dynamic_pointer_cast<openfl::display::Bitmap>(square->getChildAt(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->bitmapData()->width(), 10);
        EXPECT_EQ(picture->bitmapData()->getPixel32(5, 5), 0x99FFFFFFu);
    }
    EXPECT_EQ(area.getChildAt(12), game->txtF);
    EXPECT_EQ(area.getChildAt(13), game->buttonSet);
    EXPECT_EQ(area.getChildAt(14), game->lovetxtf);

    EXPECT_EQ(game->txtF->x(), 20);
    EXPECT_EQ(game->txtF->y(), 340);
    EXPECT_EQ(game->txtF->boxWidth(), 480);
    EXPECT_EQ(game->txtF->boxHeight(), 300);
    EXPECT_EQ(game->txtF->text(), "quillfen");
    EXPECT_FALSE(game->txtF->selectable());
    EXPECT_EQ(game->txtF->defaultTextFormat(), openfl::text::TextFormat("HannariMincho", 22, 0));
    EXPECT_EQ(game->lovetxtf->text(), "Love:0");
    EXPECT_EQ(game->lovetxtf->x(), 0);
    EXPECT_EQ(game->lovetxtf->boxWidth(), 400);
    EXPECT_EQ(game->lovetxtf->defaultTextFormat(),
              openfl::text::TextFormat("HannariMincho", 20, static_cast<int32_t>(0xFFFF9900u)));

    const auto& panel = *game->buttonSet;
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(panel.x(), 430);
    EXPECT_EQ(panel.y(), 420);
    // Label fields and buttons alternate, txtk at index 2k and btnk at 2k+1, both at y 30(k+1).
    ASSERT_EQ(panel.numChildren(), 6);
    for (int k = 0; k < 3; ++k) {
        auto labelField = std::dynamic_pointer_cast<openfl::text::TextField>(panel.getChildAt(2 * k));
        auto button = std::dynamic_pointer_cast<openfl::display::SimpleButton>(panel.getChildAt(2 * k + 1));
        ASSERT_NE(labelField, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(labelField->name(), "txt" + std::to_string(k));
        EXPECT_EQ(button->name(), "btn" + std::to_string(k));
        EXPECT_EQ(labelField->text(), "i" + std::to_string(k));
        EXPECT_EQ(labelField->y(), 30 * (k + 1));
        EXPECT_EQ(button->y(), 30 * (k + 1));
        EXPECT_EQ(button->width(), 400);
        EXPECT_EQ(button->height(), 20);
        EXPECT_TRUE(button->useHandCursor());
        const std::pair<openfl::display::DisplayObjectPtr, uint32_t> states[] = {
            {button->upState(), 0x33555555},
            {button->overState(), 0x33EEEEEE},
            {button->downState(), 0x33CCCCCC},
            {button->hitTestState(), 0xFF000000}};
        for (const auto& [state, colour] : states) {
            auto sprite = std::dynamic_pointer_cast<openfl::display::Sprite>(state);
            ASSERT_NE(sprite, nullptr);
            auto picture = std::dynamic_pointer_cast<openfl::display::Bitmap>(sprite->getChildAt(0));
            EXPECT_EQ(picture->bitmapData()->getPixel32(0, 0), colour);
        }
    }
    // The smile sprite is built here but only put on the stage when a fade starts.
    EXPECT_EQ(game->hohoemiImage->parent(), nullptr);
    auto smile = std::dynamic_pointer_cast<openfl::display::Bitmap>(game->hohoemiImage->getChildAt(0));
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->bitmapData()->getPixel32(0, 0), GamePack::colourOf("02"));

    // The squares' timer runs from the start, while the fade timer starts only with a fade.
    EXPECT_TRUE(game->EffectTimer->running());
    EXPECT_FALSE(game->ImageTimer->running());
    EXPECT_EQ(game->eveID, "title");
    // eveStr holds every entry of the pool, and eveCountMax is their count.
    EXPECT_EQ(game->eveStr.size(), 6u);
    EXPECT_EQ(game->eveCountMax, 6);
    EXPECT_TRUE(hasStageListener());
    // At the title no script is typing, so checkEvent reports it as read to its end.
    EXPECT_TRUE(game->GameEve->checkEvent());
}

TEST_F(MainFlow, SquaresDriftTurnFlickerAndWrapByTheirTurnedBox) {
    // Every square starts at x 1, y 1 with rotation 0; after begin, the squares draw once each per
    // tick, ten draws a tick, and a draw of 7 gives alpha 0.7.
    for (int i = 0; i < 10; ++i) draws.insert(draws.end(), {1, 1, 0});
    begin({"o", pool(6), "l:m:h"});
    draws.assign(10, 7);
    tick();
    for (const auto& s : game->effect) {
        EXPECT_EQ(s->x(), 0); // exactly 0 stays for this tick
        EXPECT_EQ(s->y(), 0);
        EXPECT_EQ(s->rotation(), -1);
        EXPECT_DOUBLE_EQ(s->alpha(), 0.7);
    }
    tick();
    // A 10-pixel square turned by -1 degree has a box about 10 × (0.99985 + 0.01745) ≈ 10.17 wide,
    // so a square that leaves the top-left edge wraps to about x = 789.83.
    const double turned =
        10 * (std::cos(std::numbers::pi / 180) + std::sin(std::numbers::pi / 180)); // at -1 degree
    for (const auto& s : game->effect) {
        EXPECT_NEAR(s->x(), 800 - turned, 1e-9);
        EXPECT_NEAR(s->y(), 600 - turned, 1e-9);
        EXPECT_EQ(s->rotation(), -2);
        EXPECT_EQ(s->alpha(), 0); // the draws are used up: 0, invisible
    }
}

TEST_F(MainFlow, TheFirstClickOnTheTitleStartsTheOpening) {
    // The colon in the opening is not cut as it would be in a pool; the whole opening is shown.
    begin({"Opening: a colon is text", pool(6), "l:m:h"});
    traces();
    clickPlayArea();
    EXPECT_EQ(traces(), (std::vector<std::string>{"Main:196: onclick:Stage", "Main:280: event open"}));
    EXPECT_EQ(game->eveID, "open");
    EXPECT_EQ(game->txtF->text(), "");
    // The text types one character a tick, and each tick advances the virtual clock by 10, so
    // three ticks show "Ope".
    tick(3);
    EXPECT_EQ(game->txtF->text(), "Ope");
    readScript();
    EXPECT_EQ(game->txtF->text(), "Opening: a colon is text");
}

TEST_F(MainFlow, AClickWhoseCurrentTargetIsNotNamedStageDoesNothing) {
    begin({"o", pool(6), "l:m:h"});
    traces();
    // Main acts only when the click's current target is named "Stage", so after the rename the
    // click is ignored and the game stays on the title.
    game->myStage->setName("Elsewhere");
    clickPlayArea();
    EXPECT_TRUE(traces().empty());
    EXPECT_EQ(game->eveID, "title");
}

TEST_F(MainFlow, AnEventDrawsFourTimesAndDealsTheChoicesToRandomSlots) {
    begin({"o", pool(6, 5, -3, 20), "l:m:h"});
    clickPlayArea();
    readScript();
    traces();
    // The expected labels fit a scheme where each later draw indexes the slots still free: a takes
    // slot 2 of {0,1,2}, then draw 0 gives b slot 0 of {0,1}, and draw 0 gives c slot 1, the only
    // one left.
    draws = {4, 2, 0, 0}; // entry 4; choice a to slot 2, b to slot 0, c to slot 1
    clickPlayArea();
    EXPECT_EQ(traces(), (std::vector<std::string>{"Main:196: onclick:Stage", "Main:290: Event:4(6"}));
    EXPECT_EQ(soundTraces.back(), "SongPlayer:52: |Sound|filepath:assets/bgm/news.wav");
    // No tick comes between, so the squares used none of these draws and all four went to the
    // event.
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(game->eveID, "event");
    EXPECT_EQ(label(2), "a 4");
    EXPECT_EQ(label(0), "b 4");
    EXPECT_EQ(label(1), "c 4");
    EXPECT_EQ(*game->event_button_uppara.get("btn2"), 5);
    EXPECT_EQ(*game->event_button_uppara.get("btn0"), -3);
    EXPECT_EQ(*game->event_button_uppara.get("btn1"), 20);
    // The entry that was drawn, entry 4, is removed from eveStr, and the five that remain keep
    // their order.
    EXPECT_EQ(game->eveStr,
              (Main::Texts{"story 0\na 0/5\nb 0/-3\nc 0/20\n", "story 1\na 1/5\nb 1/-3\nc 1/20\n",
                           "story 2\na 2/5\nb 2/-3\nc 2/20\n", "story 3\na 3/5\nb 3/-3\nc 3/20\n",
                           "story 5\na 5/5\nb 5/-3\nc 5/20\n"}));
    EXPECT_EQ(shownColour(), GamePack::colourOf("01"));
    tick(10);
    // Ten ticks type up to ten characters, which is enough for the seven characters of "story 4".
    EXPECT_EQ(game->txtF->text(), "story 4");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(buttonHasListener(k)) << k;

    clickPlayArea(); // the panel shows; the play area stops listening
    EXPECT_EQ(game->eveID, "eventButton");
    EXPECT_TRUE(game->buttonSet->visible());
    EXPECT_FALSE(hasStageListener());
    traces();
    clickPlayArea();
    EXPECT_TRUE(traces().empty());
    EXPECT_EQ(game->eveID, "eventButton");

    clickSlot(0); // b: -3 from 0 stays 0
    EXPECT_EQ(traces(), (std::vector<std::string>{"Main:207: onclick:Button", "Main:290: Event:0(5"}));
    EXPECT_EQ(game->love, 0);
    EXPECT_EQ(game->eveCount, 1);
    EXPECT_FALSE(game->buttonSet->visible());
    EXPECT_TRUE(hasStageListener());
    // The next event dealt the listeners again.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(buttonHasListener(k)) << k;
    EXPECT_EQ(game->txtF->text(), ""); // the choosing click did not reach the new script
}

TEST_F(MainFlow, AWholeRunPlaysEveryEntryOnceEndsByLoveAndANewRunDrawsFromAll) {
    begin({"o", pool(6, 1, 2, 3), "low:middle:high"});
    toFirstEvent();
    std::set<std::string> stories;
    const int picks[] = {3, 0, 2, 1, 0};
    for (int e = 0; e < 6; ++e) {
        readScript();
        tick(10); // before the draws are set: the squares draw at every tick
        stories.insert(game->txtF->text());
        // Each pick indexes the entries still in the pool, which hold 5, 4, 3, 2 and then 1
        // entries, so every pick is in range; the first event drew 0s from an empty deque.
        if (e < 5) draws = {picks[e], 0, 0, 0};
        choose(e % 3);
    }
    EXPECT_EQ(stories.size(), 6u);
    EXPECT_EQ(game->eveID, "end");
    // With deal draws of 0, 0, 0, slot k holds choice k, so choosing slots 0, 1, 2, 0, 1, 2 adds
    // 1, 2, 3 twice.
    EXPECT_EQ(game->love, 1 + 2 + 3 + 1 + 2 + 3);
    EXPECT_EQ(game->lovetxtf->text(), "Love:12");
    EXPECT_TRUE(game->eveStr.empty());
    readScript();
    tick(10);
    // Love 12 is below 10 × 6 = 60, so the first part of end.dat is shown.
    EXPECT_EQ(game->txtF->text(), "low");
    clickPlayArea();
    EXPECT_EQ(game->eveID, "title");
    EXPECT_EQ(game->txtF->text(), "quillfen");
    EXPECT_EQ(game->lovetxtf->text(), "Love:0");
    EXPECT_EQ(shownColour(), GamePack::colourOf("back"));
    // A new run refills eveStr with all six entries, so draw 5 reaches an entry the last run
    // removed.
    EXPECT_EQ(game->eveStr.size(), 6u);
    clickPlayArea();
    readScript();
    traces();
    draws = {5, 0, 0, 0};
    clickPlayArea();
    EXPECT_EQ(traces().back(), "Main:290: Event:5(6");
}

struct Threshold {
    std::vector<int> values;
    int love;
    const char* ending;
    const char* picture;
};

// With six events the limits are 10 × 6 = 60 and 17 × 6 = 102: a love of 59 gives the low ending,
// 60 to 101 the middle one, and 102 or more the high one.
TEST_F(MainFlow, TheEndingFollowsLoveAgainstTenAndSeventeenTimesTheEventCount) {
    const Threshold cases[] = {
        {{10, 10, 10, 10, 10, 9}, 59, "low", "01"}, // a last choice below 20 leaves "01"
        {{10, 10, 10, 10, 10, 10}, 60, "middle", "end1"},
        {{17, 17, 17, 17, 17, 16}, 101, "middle", "end1"},
        {{17, 17, 17, 17, 17, 17}, 102, "high", "end2"},
    };
    bool first = true;
    for (const Threshold& c : cases) {
        // The manual TearDown reads the capture and releases the game, stage and pack so that
        // begin can start fresh; GoogleTest still calls TearDown once after the last case.
        if (!first) TearDown();
        first = false;
        begin({"o", poolOfValues(c.values), "low:middle:high"});
        toFirstEvent();
        // All values here are below 20, so no choice starts a fade and each choose returns
        // straight into the next event.
        for (int e = 0; e < 6; ++e) choose(0);
        EXPECT_EQ(game->eveID, "end") << c.love;
        EXPECT_EQ(game->love, c.love);
        EXPECT_EQ(shownColour(), GamePack::colourOf(c.picture)) << c.love;
        tick(10);
        EXPECT_EQ(game->txtF->text(), c.ending) << c.love;
    }
}

TEST_F(MainFlow, TheSmileFadeFollowsItsScheduleTickByTick) {
    begin({"o", pool(6, 20, 20, 20), "l:m:h"});
    toFirstEvent();
    readScript();
    clickPlayArea();
    traces();
    clickSlot(1);
    EXPECT_EQ(traces(), (std::vector<std::string>{"Main:207: onclick:Button", "Main:224: ImageTimer Start"}));
    EXPECT_EQ(soundTraces.back(), "SongPlayer:52: |Sound|filepath:assets/bgm/love.wav");
    EXPECT_EQ(game->love, 20);
    EXPECT_EQ(game->txtF->text(), "");
    EXPECT_EQ(game->myStage->getChildAt(game->myStage->numChildren() - 1), game->hohoemiImage);
    EXPECT_EQ(game->hohoemiImage->alpha(), 1);
    // The expected alphas fit ImageC dropping by 10 a tick from 765: the sprite stays fully opaque
    // through tick 50, and at tick 52 its alpha is 245/255.
    EXPECT_EQ(game->ImageC, 765);
    EXPECT_TRUE(game->ImageTimer->running());
    EXPECT_EQ(shownColour(), GamePack::colourOf("01"));
    for (int t = 1; t <= 77; ++t) {
        tick();
        double expected = 1;
        if (t >= 51) expected = (255.0 - 10 * (t - 51)) / 255.0;
        EXPECT_DOUBLE_EQ(game->hohoemiImage->alpha(), expected) << "tick " << t;
        ASSERT_EQ(game->hohoemiImage->parent(), game->myStage.get()) << "tick " << t;
        if (t == 30) { // clicks during the fade change nothing
            traces();
            clickPlayArea();
            clickSlot(0);
            clickSlot(1);
            EXPECT_TRUE(traces().empty());
            EXPECT_EQ(game->eveID, "eventButton");
            EXPECT_EQ(game->love, 20);
        }
    }
    // The next event waits for the fade, so eveCount is still 0 and the panel state stays until
    // the fade ends.
    EXPECT_EQ(game->eveCount, 0);
    EXPECT_EQ(game->eveID, "eventButton");
    tick(); // tick 78 ends the fade
    EXPECT_EQ(game->hohoemiImage->parent(), nullptr);
    EXPECT_FALSE(game->ImageTimer->running());
    EXPECT_EQ(game->eveCount, 1);
    EXPECT_EQ(game->eveID, "event");
    EXPECT_TRUE(hasStageListener());
    // The event that starts after the fade traces its draw against the five entries left.
    EXPECT_EQ(traces(), std::vector<std::string>{"Main:290: Event:0(5"});
}

TEST_F(MainFlow, AFadeOnTheLastEventShowsTheTitlePictureWhichALowEndingKeeps) {
    begin({"o", poolOfValues({0, 0, 0, 0, 0, 25}), "low:middle:high"});
    toFirstEvent();
    // The first five events are worth 0 each, so none of them starts a fade and each leaves the
    // event picture "01".
    for (int e = 0; e < 5; ++e) choose(2);
    EXPECT_EQ(shownColour(), GamePack::colourOf("01"));
    choose(0);
    // A fade starts, since the value is 25, and on the last event the fade shows the title picture
    // "back" in place of "01".
    EXPECT_EQ(shownColour(), GamePack::colourOf("back"));
    tick(78);
    EXPECT_EQ(game->eveID, "end");
    // Love 25 is below 60, so the low ending shows no picture of its own and "back" stays.
    EXPECT_EQ(shownColour(), GamePack::colourOf("back"));
}

TEST_F(MainFlow, AClickOnTheEndingWhileItsLastLineTypesShowsTheTitleAndTheRestIsAppended) {
    begin({"o", pool(6, 0, 0, 0), "the low end:m:h"});
    toFirstEvent();
    for (int e = 0; e < 6; ++e) choose(0);
    ASSERT_EQ(game->eveID, "end");
    tick(3);
    EXPECT_EQ(game->txtF->text(), "the");
    EXPECT_TRUE(game->GameEve->checkEvent());
    // The click is accepted while the ending's last line is still typing, and it goes back to the
    // title without stopping the typing.
    clickPlayArea();
    EXPECT_EQ(game->eveID, "title");
    EXPECT_EQ(game->txtF->text(), "quillfen");
    // The untyped rest of the ending, " low end", is appended to the title text.
    tick(20);
    EXPECT_EQ(game->txtF->text(), "quillfen low end");
}

TEST_F(MainFlow, AShortPoolPlaysOnWithEmptyEventsWorthNothing) {
    // The trailing ":\n" cuts a third entry that holds only a line break, which gives an empty
    // story and empty choices worth 0.
    begin({"o", "s0\na/1\nb/1\nc/1:s1\na/1\nb/1\nc/1:\n", "l"});
    toFirstEvent();
    // Once the pool is empty, further events are empty, and the run still lasts six events.
    for (int e = 0; e < 3; ++e) choose(0); // two entries and the empty one
    EXPECT_TRUE(game->eveStr.empty());
    traces();
    readScript();
    EXPECT_EQ(game->txtF->text(), "");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(label(k), "");
    choose(1);
    EXPECT_EQ(traces(), (std::vector<std::string>{"Main:196: onclick:Stage", "Main:207: onclick:Button",
                                                  "Main:290: Event:0(0"}));
    choose(1);
    choose(1);
    // Only the two real entries add 1 each; the four empty events add nothing.
    EXPECT_EQ(game->love, 2);
    EXPECT_EQ(game->eveID, "end");
}

TEST_F(MainFlow, AHighLoveWithTooShortAnEndDatShowsItsPictureAndNoText) {
    // Love 20 × 5 + 19 = 119 is at least 102, so this is the high ending, but end.dat has no third
    // part, so its text is null and nothing is typed.
    begin({"o", poolOfValues({20, 20, 20, 20, 20, 19}), "low:middle"});
    toFirstEvent();
    for (int e = 0; e < 6; ++e) {
        choose(0);
        // A value of 20 starts a fade, and 78 ticks finish it before the next choice; the last
        // value, 19, starts none.
        if (e < 5) tick(78);
    }
    EXPECT_EQ(game->love, 119);
    EXPECT_EQ(shownColour(), GamePack::colourOf("end2"));
    tick(5);
    EXPECT_EQ(game->txtF->text(), "");
    clickPlayArea();
    EXPECT_EQ(game->eveID, "title");
}

TEST_F(MainFlow, LoveStaysWithinZeroAndNineHundredNinetyNine) {
    begin({"o", pool(6), "l"});
    // Each case gives the love before, the change and the expected result; the limits 0 and 999
    // hold even for INT32_MAX and INT32_MIN.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {
        {30, -50, 0}, {30, 990, 999}, {30, INT32_MAX, 999}, {0, INT32_MIN, 0}, {998, 1, 999}, {5, 7, 12},
    };
    for (const auto& [before, n, after] : cases) {
        game->love = before;
        game->changeLove(n);
        EXPECT_EQ(game->love, after) << before << " + " << n;
        EXPECT_EQ(game->lovetxtf->text(), "Love:" + std::to_string(after));
    }
}

TEST_F(MainFlow, ShowImageKeepsTheSameCachedPictureAndReleasesAReplacedOne) {
    begin({"o", pool(6), "l"});
    // Showing the same name twice keeps the same BitmapData, replacing it releases the old image,
    // and asking for the name again afterwards loads a new BitmapData.
    game->showImage("01");
    const auto first = game->eveImage->bitmapData();
    game->showImage("01");
    EXPECT_EQ(game->eveImage->bitmapData(), first);
    EXPECT_NE(first->image(), nullptr);
    game->showImage("end1");
    EXPECT_EQ(first->image(), nullptr); // released
    game->showImage("01");
    EXPECT_NE(game->eveImage->bitmapData(), first); // loaded anew
    EXPECT_EQ(shownColour(), GamePack::colourOf("01"));
}

TEST_F(MainFlow, ShowNextAndShowLoveAreReachedByName) {
    begin({"first line\n\nsecond page", pool(6), "l"});
    // getFieldByName reaches members by name as callable or readable values.
    ASSERT_TRUE(game->getFieldByName("showLove").isFunction());
    game->love = 42;
    game->getFieldByName("showLove").call();
    EXPECT_EQ(game->lovetxtf->text(), "Love:42");
    clickPlayArea();
    // showNext with a page still typing shows the rest of that page, up to the blank line, at
    // once; a second call starts the next page typing.
    game->getFieldByName("showNext").call(); // the rest of the page at once
    EXPECT_EQ(game->txtF->text(), "first line");
    game->getFieldByName("showNext").call();
    tick(3);
    EXPECT_EQ(game->txtF->text(), "sec");
    EXPECT_EQ(game->getFieldByName("eveID").toText(), "open");
}
