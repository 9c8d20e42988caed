// ApplicationMain.start: the container it picks, the document it puts there, the stage events
// after it, and the error guard around all of it.
#include "app/ApplicationMain.hpp"
#include "app/DocumentClass.hpp"
#include "openfl/display/Application.hpp"
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/events/FullScreenEvent.hpp"
#include "openfl/events/UncaughtErrorEvent.hpp"
#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"
#include "support/GamePack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using openfl::display::MovieClip;
using openfl::events::Event;
using openfl::events::Listener;

namespace {

class StartFixture : public testing::Test {
protected:
    // The content loads before the window exists, so at once.
    void SetUp() override {
        // The pack is made from the fake native module before any window, so start finds the
        // content already loaded.
        pack = std::make_unique<testsupport::GamePack>(
            fake, testsupport::GameFiles{"o", "s\na/1\nb/2\nc/3", "l:m:h"});
        // A windowed stage; restartInFullScreen replaces it with a full-screen one.
        makeStage(false);
    }
    void TearDown() override {
        // The window is released before the pack, the reverse of the order SetUp made them.
        window.reset();
        pack.reset();
    }

    // Window attributes come from ApplicationMain, with its context attributes nested in and the
    // fullscreen flag set. Recorders go on the stage for resize and fullScreen, and on the root
    // clip's uncaught-error dispatcher. The recorders are added before anything a test adds, so in
    // `events` a recorded line always comes before the test's own listener on the same event runs.
    void makeStage(bool fullscreen) {
        auto attributes = ApplicationMain::windowAttributes();
        attributes->setFieldByName("context", ApplicationMain::contextAttributes());
        attributes->setFieldByName("fullscreen", fullscreen);
        window = app->createWindow(attributes);
        // Reassigned by every makeStage, so it always points into the window currently held.
        stage = window->stageObject().get();
        for (const char* type : {"resize", "fullScreen"})
            stage->addEventListener(type, Listener::of([this](Event& e) { record(e); }));
        stage->rootClip()->loaderInfo()->uncaughtErrorEvents()->addEventListener(
            "uncaughtError", Listener::of([this](Event& e) { record(e); }));
    }
    // Each event becomes one line: its type, then " full" or " windowed" plus " interactive" for
    // full-screen events, then the error text for uncaught errors, then " bubbles" if it bubbles.
    // For example: "uncaughtError no asset bubbles".
    void record(Event& e) {
        std::string line = e.type();
        if (auto* full = dynamic_cast<openfl::events::FullScreenEvent*>(&e))
            line += std::string(full->fullScreen ? " full" : " windowed") +
                    (full->interactive ? " interactive" : "");
        if (auto* error = dynamic_cast<openfl::events::UncaughtErrorEvent*>(&e))
            line += " " + error->error.toText();
        if (e.bubbles()) line += " bubbles";
        events.push_back(line);
    }
    // A new application whose window starts in full screen.
    void restartInFullScreen() {
        // The old window goes before the new application is made, and the events of the first
        // stage are dropped.
        window.reset();
        app = std::make_shared<openfl::display::Application>();
        events.clear();
        makeStage(true);
    }

    // Declared first, so it is destroyed last, after everything made through it.
    testsupport::FakeNative fake;
    std::unique_ptr<testsupport::GamePack> pack;
    std::shared_ptr<openfl::display::Application> app = std::make_shared<openfl::display::Application>();
    std::shared_ptr<openfl::display::Window> window;
    openfl::display::Stage* stage = nullptr;
    std::vector<std::string> events;
};

} // namespace

// The root clip already holds a Sprite. The document joins above it at index 1, the stage still
// has only the root clip, and a windowed start dispatches just one resize.
TEST_F(StartFixture, TheDocumentGoesOnTopOfTheRootClipThenTheStageResizes) {
    stage->rootClip()->addChild(std::make_shared<openfl::display::Sprite>());
    ApplicationMain::start(*stage);
    const auto& root = stage->rootClip();
    EXPECT_EQ(stage->getChildAt(0), root);
    EXPECT_EQ(stage->numChildren(), 1);
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_NE(dynamic_cast<DocumentClass*>(root->getChildAt(1).get()), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"resize"});
}

// With no child on the stage, start makes a MovieClip and puts the document into it.
TEST_F(StartFixture, AStageWithoutChildrenGetsANewClip) {
    stage->removeChildAt(0);
    ApplicationMain::start(*stage);
    ASSERT_EQ(stage->numChildren(), 1);
    auto clip = std::dynamic_pointer_cast<MovieClip>(stage->getChildAt(0));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->numChildren(), 1);
    EXPECT_NE(dynamic_cast<DocumentClass*>(clip->getChildAt(0).get()), nullptr);
}

// A Bitmap cannot hold children, so it stays at index 0 and a new clip joins at index 1 to take
// the document.
TEST_F(StartFixture, AFirstChildThatHoldsNoChildrenStaysAndANewClipGoesOnTop) {
    stage->removeChildAt(0);
    auto picture = std::make_shared<openfl::display::Bitmap>();
    stage->addChild(picture);
    ApplicationMain::start(*stage);
    ASSERT_EQ(stage->numChildren(), 2);
    EXPECT_EQ(stage->getChildAt(0), picture);
    auto clip = std::dynamic_pointer_cast<MovieClip>(stage->getChildAt(1));
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(dynamic_cast<DocumentClass*>(clip->getChildAt(0).get()), nullptr);
}

// In full screen a fullScreen event, full and interactive, follows the resize.
TEST_F(StartFixture, InFullScreenTheStageAlsoSaysSo) {
    restartInFullScreen();
    ApplicationMain::start(*stage);
    EXPECT_EQ(events, (std::vector<std::string>{"resize", "fullScreen full interactive"}));
}

TEST_F(StartFixture, AnErrorWhileTheDocumentIsMadeIsReportedThenThrownOn) {
    // Joining the container is the document's first step: a failure there is a failure of its making.
    stage->rootClip()->addEventListener("added",
                                        Listener::of([](Event&) { runtime::throwError("no asset"); }));
    // The catch expects exactly the error thrown by the listener, with its text intact.
    try {
        ApplicationMain::start(*stage);
        // Reached only if start returned normally.
        FAIL() << "the error was swallowed";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "no asset");
    }
    // The error is dispatched once, bubbling, before it is thrown on.
    EXPECT_EQ(events, std::vector<std::string>{"uncaughtError no asset bubbles"});
    ASSERT_EQ(stage->rootClip()->numChildren(), 1); // the failed document stays where it joined
    EXPECT_NE(dynamic_cast<DocumentClass*>(stage->rootClip()->getChildAt(0).get()), nullptr);
}

// The recorder sees the resize before the throwing listener runs. The throw stops start before any
// fullScreen event, and the error is reported and then thrown on.
TEST_F(StartFixture, AnErrorFromAResizeListenerSkipsFullScreenAndIsThrownOn) {
    restartInFullScreen();
    stage->addEventListener("resize", Listener::of([](Event&) { runtime::throwError("resize failed"); }));
    EXPECT_THROW(ApplicationMain::start(*stage), runtime::Error);
    EXPECT_EQ(events, (std::vector<std::string>{"resize", "uncaughtError resize failed bubbles"}));
}

// Calling preventDefault on the uncaught error makes start return without throwing. The recorder,
// added earlier, still logs the event.
TEST_F(StartFixture, APreventedErrorEndsStartQuietly) {
    stage->rootClip()->addEventListener("added",
                                        Listener::of([](Event&) { runtime::throwError("no asset"); }));
    stage->rootClip()->loaderInfo()->uncaughtErrorEvents()->addEventListener(
        "uncaughtError", Listener::of([](Event& e) { e.preventDefault(); }));
    EXPECT_NO_THROW(ApplicationMain::start(*stage));
    EXPECT_EQ(events, std::vector<std::string>{"uncaughtError no asset bubbles"});
}
