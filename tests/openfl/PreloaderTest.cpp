// openfl.display.Preloader with the default loading display: progress reaches the display and
// the root clip's loader information, and completion removes the display and signals once.
#include "openfl/display/Preloader.hpp"
#include "openfl/Lib.hpp"
#include "openfl/display/DefaultPreloader.hpp"
#include "openfl/display/Stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using openfl::display::DefaultPreloader;
using openfl::display::Preloader;
using openfl::events::Event;
using openfl::events::Listener;

namespace {

// Members are built in declaration order, so the stage exists before the preloader takes the
// display, and the first test expects the display on that stage's root clip.
class PreloaderFixture : public testing::Test {
protected:
    std::shared_ptr<openfl::display::Stage> stage =
        std::make_shared<openfl::display::Stage>(nullptr, 800, 600, 0, false);
    std::shared_ptr<DefaultPreloader> display = std::make_shared<DefaultPreloader>();
    Preloader preloader{display};
    // Counts calls to onComplete; every test expects at most one.
    int completions = 0;

    void SetUp() override {
        // Registered in SetUp, after every member is built, so the captured this points to a
        // complete fixture.
        preloader.onComplete.add([this] { ++completions; });
    }
};

} // namespace

TEST_F(PreloaderFixture, TheDisplayJoinsTheRootClipOfTheStage) {
    // The library's current clip and the display's parent are both the fixture stage's root clip,
    // so the display is on the stage without any explicit addChild.
    EXPECT_EQ(openfl::Lib::current(), stage->rootClip());
    EXPECT_EQ(display->parent(), stage->rootClip().get());
    EXPECT_EQ(display->stage(), stage.get());
}

TEST_F(PreloaderFixture, ProgressGoesToTheLoaderInformationAndTheBar) {
    struct Case {
        int32_t loaded, total;
        double shown;
    };
    // 0 of 0 shows 0 rather than dividing by zero; 1 of 4 shows 0.25; 9 of 4 is capped at 1 on the
    // bar, while the loader information keeps the raw 9 and 4.
    const Case cases[] = {{0, 0, 0}, {1, 4, 0.25}, {3, 4, 0.75}, {4, 4, 1}, {9, 4, 1}};
    for (const Case& c : cases) {
        preloader.update(c.loaded, c.total);
        EXPECT_EQ(stage->rootClip()->loaderInfo()->bytesLoaded, c.loaded);
        EXPECT_EQ(stage->rootClip()->loaderInfo()->bytesTotal, c.total);
        // The streamed values name the failing case.
        EXPECT_DOUBLE_EQ(display->progress(), c.shown) << c.loaded << "/" << c.total;
    }
}

TEST_F(PreloaderFixture, StartRemovesTheDisplayAndCompletesOnce) {
    std::vector<std::string> heard;
    // Priority -1 (the last argument) puts these listeners after those at the default priority, so
    // the display's own complete handling runs first.
    for (const char* type : {"complete", "unload"})
        display->addEventListener(type, Listener::of([&](Event& e) {
                                      // Records the type with its flags; the expected "complete
                                      // bubbles prevented" shows the complete event bubbles and
                                      // has had its default prevented before these listeners see
                                      // it.
                                      heard.push_back(e.type() + (e.bubbles() ? " bubbles" : "") +
                                                      (e.isDefaultPrevented() ? " prevented" : ""));
                                  }),
                                  false, -1);
    // The bar animates while loading; start must stop it, as checked after the call.
    ASSERT_TRUE(display->animating());
    preloader.start();
    // The display sends "unload" from inside its own "complete" handling, before later listeners.
    EXPECT_EQ(heard, (std::vector<std::string>{"unload", "complete bubbles prevented"}));
    EXPECT_FALSE(display->animating());
    EXPECT_EQ(display->parent(), nullptr);
    // No children are left on the root clip, so the display was the only thing there.
    EXPECT_EQ(stage->rootClip()->numChildren(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(preloader.complete());
    // A second start does not signal completion again.
    preloader.start();
    EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderFixture, AnUnloadBeforeStartWaitsForStartToComplete) {
    // An unload sent by hand, before any start.
    Event unload("unload");
    display->dispatchEvent(unload);
    // The unload takes the display off the stage at once but does not complete; completion waits
    // for start.
    EXPECT_EQ(display->parent(), nullptr);
    EXPECT_EQ(completions, 0);
    preloader.start();
    EXPECT_EQ(completions, 1);
}

// Without a display, update only records progress; the first start completes at once and the
// second adds nothing.
TEST(PreloaderWithoutDisplay, CompletesAtStart) {
    Preloader preloader(nullptr);
    int completions = 0;
    preloader.onComplete.add([&] { ++completions; });
    preloader.update(1, 2);
    EXPECT_EQ(completions, 0);
    preloader.start();
    preloader.start();
    EXPECT_EQ(completions, 1);
}

TEST(DefaultPreloaderLook, AThinBarCentredOverTheStageInAContrastingColour) {
    struct Case {
        uint32_t background;
        uint32_t bar;
    };
    // Black and dark blue-grey backgrounds get an opaque white bar, and white gets an opaque black
    // one.
    for (const Case c :
         {Case{0x000000, 0xFFFFFFFF}, Case{0xFFFFFF, 0xFF000000}, Case{0x202840, 0xFFFFFFFF}}) {
        auto stage = std::make_shared<openfl::display::Stage>(nullptr, 800, 600, c.background, false);
        auto display = std::make_shared<DefaultPreloader>();
        stage->rootClip()->addChild(display);
        // The bar is the second child (index 1), the one read back below.
        ASSERT_EQ(display->numChildren(), 2);
        const auto bounds = display->getBounds(nullptr);
        // The bar's width is a fixed share of the stage width, and its height is a fixed number of
        // pixels.
        EXPECT_EQ(bounds.width, 800 * DefaultPreloader::barShareOfWidth);
        EXPECT_EQ(bounds.height, DefaultPreloader::barHeight);
        // Centred: x is half the space left beside the bar, for example (800 − width) / 2.
        EXPECT_EQ(bounds.x, (800 - bounds.width) / 2);
        EXPECT_EQ(bounds.y, (600 - DefaultPreloader::barHeight) / 2);
        auto bar = std::dynamic_pointer_cast<openfl::display::Bitmap>(display->getChildAt(1));
        ASSERT_NE(bar, nullptr);
        // The first pixel of the bar's picture carries the contrasting colour in ARGB, with full
        // alpha.
        EXPECT_EQ(bar->bitmapData()->getPixel32(0, 0), c.bar) << std::hex << c.background;
    }
}

TEST(DefaultPreloaderLook, TheBarIsCentredAgainWhenTheStageSizeChanges) {
    auto stage = std::make_shared<openfl::display::Stage>(nullptr, 800, 600, 0, false);
    auto display = std::make_shared<DefaultPreloader>();
    stage->rootClip()->addChild(display);
    // At 1000 × 500 the bar is 600 wide (a share of 0.6), so x = (1000 − 600) / 2 = 200, and y =
    // 248 = (500 − 4) / 2, which makes the bar 4 high.
    stage->resize(1000, 500, 1.0);
    auto bounds = display->getBounds(nullptr);
    EXPECT_EQ(bounds.width, 600);
    EXPECT_EQ(bounds.x, 200);
    EXPECT_EQ(bounds.y, 248);
    stage->rootClip()->removeChild(display.get());
    // Once off the stage, a resize leaves the bar at its old width of 600.
    stage->resize(400, 300, 1.0);
    EXPECT_EQ(display->getBounds(nullptr).width, 600) << "off the stage it no longer follows";
    stage->rootClip()->addChild(display);
    // Dropping the test's pointer leaves the root clip as the display's only owner.
    display.reset(); // still a child: the stage keeps it
    // Removing the last child drops that last reference, so the resize after it runs with the
    // display gone; the test passes only if that resize returns.
    stage->rootClip()->removeChildAt(stage->rootClip()->numChildren() - 1);
    stage->resize(500, 300, 1.0);
}
