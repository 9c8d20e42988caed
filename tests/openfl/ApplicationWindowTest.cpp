// openfl.display.Application and Window: the native window made from the attributes, the stage
// it shows, and the loop's updates, frames and activation reaching timers and stage.
#include "openfl/display/Application.hpp"
#include "openfl/events/FullScreenEvent.hpp"
#include "openfl/utils/Timer.hpp"
#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using openfl::events::Event;
using openfl::events::Listener;
using runtime::Dynamic;
using testsupport::FakeNative;

namespace {

// Window fields are set by name on one object, and context fields on a second one stored under
// "context".
runtime::ObjectPtr attributesWith(std::initializer_list<std::pair<const char*, Dynamic>> window,
                                  std::initializer_list<std::pair<const char*, Dynamic>> context) {
    auto w = runtime::AnonObject::make();
    for (const auto& [name, value] : window) w->setFieldByName(name, value);
    auto c = runtime::AnonObject::make();
    for (const auto& [name, value] : context) c->setFieldByName(name, value);
    w->setFieldByName("context", c);
    return w;
}

// fake is declared before app, so it is constructed first and destroyed last.
class DisplayApplication : public testing::Test {
protected:
    FakeNative fake;
    openfl::display::Application app;
};

} // namespace

TEST_F(DisplayApplication, TheWindowIsMadeFromTheAttributesByName) {
    auto window = app.createWindow(attributesWith({{"title", "t"},
                                                   {"width", 320},
                                                   {"height", 200},
                                                   {"frameRate", 30},
                                                   {"resizable", true},
                                                   {"borderless", true},
                                                   {"alwaysOnTop", true},
                                                   {"allowHighDPI", true},
                                                   {"x", 5},
                                                   {"y", 6}},
                                                  {{"hardware", false},
                                                   {"vsync", true},
                                                   {"depth", false},
                                                   {"stencil", false},
                                                   {"antialiasing", 4},
                                                   {"colorDepth", 16},
                                                   {"background", 0x123456}}));
    ASSERT_EQ(fake.windowCount(), 1);
    const lime_window_config& c = fake.window(0).config;
    EXPECT_EQ(fake.window(0).title, "t");
    EXPECT_EQ(window->title(), "t");
    EXPECT_EQ(
        (std::vector<int>{c.width, c.height, c.resizable, c.borderless, c.always_on_top, c.allow_high_dpi}),
        (std::vector<int>{320, 200, 1, 1, 1, 1}));
    // Booleans arrive as 1 or 0; the numbers are passed through.
    EXPECT_EQ((std::vector<int>{c.hardware, c.vsync, c.depth, c.stencil, c.antialiasing, c.color_depth}),
              (std::vector<int>{0, 1, 0, 0, 4, 16}));
    // A given background sets has_background as well as the colour.
    EXPECT_EQ(c.has_background, 1);
    EXPECT_EQ(c.background, 0x123456u);
    EXPECT_EQ(app.frameRate(), 30);
    EXPECT_EQ(app.window, window);
    ASSERT_NE(window->stage, nullptr);
    // The raw stage pointer and stageObject name the same stage, which points back to its window.
    EXPECT_EQ(window->stage, window->stageObject().get());
    EXPECT_EQ(window->stageObject()->window(), window.get());
    // The stage takes the background as its colour, is opaque, and is as wide as the window.
    EXPECT_EQ(window->stageObject()->color(), 0x123456u);
    EXPECT_FALSE(window->stageObject()->transparent());
    EXPECT_EQ(window->stageObject()->stageWidth(), 320);
}

TEST_F(DisplayApplication, ANullBackgroundMakesATransparentStage) {
    auto window =
        app.createWindow(attributesWith({{"width", 10}, {"height", 10}}, {{"background", nullptr}}));
    // A null background clears has_background and makes the stage transparent.
    EXPECT_EQ(fake.window(0).config.has_background, 0);
    EXPECT_TRUE(window->stageObject()->transparent());
}

TEST_F(DisplayApplication, NoNativeWindowIsAnError) {
    fake.failWindowCreate = true;
    try {
        app.createWindow(attributesWith({{"width", 10}, {"height", 10}}, {}));
        // Reached only when createWindow does not throw.
        FAIL();
    } catch (const runtime::Error& e) {
        // The module's reason is appended after a fixed prefix.
        EXPECT_EQ(e.text(), "Could not create window: lime_window_create: failed as asked");
    }
    // A failed create leaves the application without a window.
    EXPECT_EQ(app.window, nullptr);
}

TEST_F(DisplayApplication, EachUpdateFiresDueTimersOnceAndEachFrameVisitsTheStage) {
    auto window = app.createWindow(attributesWith({{"width", 80}, {"height", 60}}, {}));
    openfl::utils::Timer timer(10);
    int ticks = 0, frames = 0;
    std::vector<int> ticksAfterFrame;
    timer.addEventListener("timer", Listener::of([&](Event&) { ++ticks; }));
    window->stageObject()->addEventListener("enterFrame", Listener::of([&](Event&) { ++frames; }));
    timer.start();
    // The script runs inside app.exec, so its frames pass through the application's loop.
    fake.setExecScript([&](FakeNative& f) {
        // The clock reaches 35, 36, 40 and 70 ms; due times 10, 20, 30 and 40 are each passed
        // once, so one tick per frame.
        for (double ms : {35.0, 1.0, 4.0, 30.0}) {
            f.frame(ms);
            // Ticks are recorded after each frame to show each update fires the timer at most
            // once.
            ticksAfterFrame.push_back(ticks);
        }
    });
    app.exec();
    // Late by several periods, a timer still fires once per update; at 36 ms it is due (20).
    EXPECT_EQ(ticksAfterFrame, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(fake.window(0).presentCount, 4); // each frame is sent; the module shows what changed
}

TEST_F(DisplayApplication, TimeSpentInactiveMovesRunningTimersOn) {
    app.createWindow(attributesWith({{"width", 80}, {"height", 60}}, {}));
    openfl::utils::Timer timer(100);
    timer.start(); // due at 100
    fake.setExecScript([&](FakeNative& f) {
        // Inactive from time 0 until the clock is set to 400, so the due time moves from 100 to
        // 500 and the frame at 400 fires nothing.
        f.windowEvent(0, LIME_WINDOW_DEACTIVATE, 0, 0);
        f.frame(50);
        f.setTime(400);
        f.windowEvent(0, LIME_WINDOW_ACTIVATE, 0, 0);
        f.frame(0);
    });
    app.exec();
    // Each activation change reaches the native module once.
    EXPECT_TRUE(fake.pauseCalls == 1 && fake.resumeCalls == 1);
    EXPECT_EQ(timer.nextFireTime(), 500); // 100 + 400 inactive
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(DisplayApplication, ResizeAndFullScreenReachTheStage) {
    auto window = app.createWindow(attributesWith({{"width", 80}, {"height", 60}}, {}));
    std::vector<std::string> heard;
    window->stageObject()->addEventListener("resize",
                                            Listener::of([&](Event& e) { heard.push_back(e.type()); }));
    window->stageObject()->addEventListener("fullScreen", Listener::of([&](Event& e) {
                                                auto& full = static_cast<openfl::events::FullScreenEvent&>(e);
                                                heard.push_back(std::string("fullScreen ") +
                                                                (full.fullScreen ? "on" : "off"));
                                            }));
    // The screen size the fake reports, which the fullscreen window takes on.
    fake.setScreenSize(1024, 768);
    fake.setExecScript([&](FakeNative& f) {
        // The change is made while the loop runs, and a frame follows so its events can reach the
        // stage.
        window->setFullscreen(true);
        f.frame(1);
    });
    app.exec();
    // The stage hears fullScreen before resize.
    EXPECT_EQ(heard, (std::vector<std::string>{"fullScreen on", "resize"}));
    EXPECT_EQ(window->stageObject()->stageWidth(), 1024);
    EXPECT_TRUE(window->fullscreen());
}

TEST_F(DisplayApplication, TheTitleGoesThroughToTheNativeWindow) {
    auto window = app.createWindow(attributesWith({{"title", "quillfen"}, {"width", 8}, {"height", 8}}, {}));
    // The new title reaches both the native window and the getter.
    window->setTitle("...quillfen...");
    EXPECT_EQ(fake.window(0).title, "...quillfen...");
    EXPECT_EQ(window->title(), "...quillfen...");
}
