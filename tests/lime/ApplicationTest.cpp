// lime.app.Application: the native loop's callbacks reach the application and its windows,
// errors inside them come back out of exec, and activation pauses audio and reports the time
// spent inactive.
#include "lime/app/Application.hpp"
#include "lime/system/NativeApi.hpp"
#include "lime/ui/Window.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Death tests re-run the test program instead of forking it: earlier tests may have left a
// worker thread running, and a forked copy of a threaded process can hang.
void useThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
} // namespace

using testsupport::FakeNative;

namespace {

// Records what its window hears.
class RecordingWindow : public lime::ui::Window {
public:
    // Keeps only a reference to the log, so the vector must stay alive for as long as callbacks
    // can reach this window; every window made here is titled "t".
    RecordingWindow(lime::app::Application& app, lime_window* handle, std::vector<std::string>& log)
        : Window(app, handle, "t"), log_(log) {}
    void onRender() override { log_.push_back("render"); }
    void onMouse(int type, double x, double y, int) override {
        // Coordinates are cut to whole numbers; the first test expects a LIME_MOUSE_DOWN at (5, 6)
        // to be logged as "mouse 0 5,6".
        log_.push_back("mouse " + std::to_string(type) + " " + std::to_string(int(x)) + "," +
                       std::to_string(int(y)));
    }
    void onResize(int w, int h) override {
        log_.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void onActivate() override { log_.push_back("activate"); }
    void onDeactivate() override { log_.push_back("deactivate"); }

private:
    std::vector<std::string>& log_;
};

// Remembers each resume's inactive time.
class ResumingApplication : public lime::app::Application {
public:
    std::vector<double> resumes;

protected:
    // Each call appends one entry, so a test can check both how many resumes happened and how long
    // each one was away.
    void resumed(double inactiveMs) override { resumes.push_back(inactiveMs); }
};

class ApplicationLoop : public testing::Test {
protected:
    // Creates an 80x60 window titled "t" through lime::system::native(); the fake's window events
    // address these windows by index in the order they were added.
    lime_window* openWindow() {
        lime_window_config config{};
        config.title = "t";
        config.width = 80;
        config.height = 60;
        return lime::system::native().lime_window_create(&config);
    }
    // The first window added becomes app.window, as the two-window test checks.
    std::shared_ptr<RecordingWindow> addWindow() {
        auto window = std::make_shared<RecordingWindow>(app, openWindow(), log);
        app.addWindow(window);
        return window;
    }

    FakeNative fake; // first: outlives the application's windows
    ResumingApplication app;
    std::vector<std::string> log;
};

} // namespace

// Each frame(n) passes n to onUpdate as the delta and then renders; the mouse and resize events
// fed between the two frames reach the window in that order.
TEST_F(ApplicationLoop, UpdatesAndRendersEveryFrameAndRoutesInputToTheWindow) {
    auto window = addWindow();
    std::vector<double> updates;
    app.onUpdate.add([&](double delta) { updates.push_back(delta); });
    fake.setExecScript([](FakeNative& f) {
        f.frame(10);
        f.mouse(0, LIME_MOUSE_DOWN, 5, 6);
        f.windowEvent(0, LIME_WINDOW_RESIZE, 40, 30);
        f.frame(20);
        // Quitting from inside the script ends exec, which returns the code given here.
        lime::system::native().lime_app_quit(4);
    });
    EXPECT_EQ(app.exec(), 4);
    EXPECT_EQ(updates, (std::vector<double>{10, 20}));
    EXPECT_EQ(log, (std::vector<std::string>{"render", "mouse 0 5,6", "resize 40x30", "render"}));
}

TEST_F(ApplicationLoop, TheLoopsResultGoesToOnExitAndBackToTheCaller) {
    fake.setExecScript([](FakeNative&) { lime::system::native().lime_app_quit(12); });
    int heard = -1;
    app.onExit.add([&](int code) { heard = code; });
    EXPECT_EQ(app.exec(), 12);
    EXPECT_EQ(heard, 12);
}

// The fake clock reads 10 after the first frame and 20 after the second, so the throw happens on
// the first update and any update during the second frame would be counted.
TEST_F(ApplicationLoop, AnErrorInACallbackQuitsTheLoopAndLeavesExec) {
    addWindow();
    int updatesAfterError = 0;
    app.onUpdate.add([&](double) {
        if (fake.now() > 15) ++updatesAfterError;
        if (fake.now() == 10) throw std::runtime_error("boom");
    });
    bool exitHeard = false;
    app.onExit.add([&](int) { exitHeard = true; });
    fake.setExecScript([](FakeNative& f) {
        f.frame(10);
        f.frame(10); // the loop had not yet stopped: nothing more may run
    });
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
    // runtime_error leave exec.
    EXPECT_THROW(
        {
            try {
                app.exec();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "boom");
                throw;
            }
        },
        std::runtime_error);
    // Before the error leaves exec, exec has already asked the native loop to quit, and onExit is
    // not called on this path.
    EXPECT_TRUE(fake.quitRequested());
    EXPECT_EQ(updatesAfterError, 0);
    EXPECT_EQ(log, std::vector<std::string>{}); // the throwing frame's render did not run either
    EXPECT_FALSE(exitHeard);
}

// Time trace: deactivated at 100, the repeat at 350 is ignored, and activation comes at 600, so
// resumed hears 600 - 100 = 500 and audio is paused once and resumed once.
TEST_F(ApplicationLoop, DeactivationPausesAudioAndActivationReportsTheTimeAway) {
    addWindow();
    fake.setExecScript([](FakeNative& f) {
        f.setTime(100);
        f.windowEvent(0, LIME_WINDOW_DEACTIVATE, 0, 0);
        f.frame(0);
        f.setTime(350);
        f.windowEvent(0, LIME_WINDOW_DEACTIVATE, 0, 0); // a second one changes nothing
        f.frame(0);
        f.setTime(600);
        f.windowEvent(0, LIME_WINDOW_ACTIVATE, 0, 0);
        f.frame(0);
        f.windowEvent(0, LIME_WINDOW_ACTIVATE, 0, 0); // already active: no resume
        f.frame(0);
    });
    app.exec();
    EXPECT_EQ(fake.pauseCalls, 1);
    EXPECT_EQ(fake.resumeCalls, 1);
    EXPECT_FALSE(fake.audioPaused());
    EXPECT_EQ(app.resumes, (std::vector<double>{500}));
}

// Window event index 0 addresses the first window added, which is also app.window.
TEST_F(ApplicationLoop, ClosingOneOfTwoWindowsKeepsTheApplicationRunning) {
    auto first = addWindow();
    auto second = addWindow();
    EXPECT_EQ(app.window, first);
    fake.setExecScript([](FakeNative& f) {
        f.windowEvent(0, LIME_WINDOW_CLOSE, 0, 0);
        f.frame(1);
    });
    app.exec();
    EXPECT_TRUE(fake.window(0).closed);
    EXPECT_EQ(first->handle(), nullptr);
    // Closing the main window clears both its handle and app.window, while the other window stays
    // listed.
    EXPECT_EQ(app.window, nullptr);
    ASSERT_EQ(app.windows().size(), 1u);
    EXPECT_EQ(app.windows()[0], second);
}

// The exit happens inside the close event, so "still running" must never print, and the pattern
// allows only onExit's line on stderr.
TEST_F(ApplicationLoop, ClosingTheLastWindowExitsWithZeroFromInsideTheLoop) {
    addWindow();
    app.onExit.add([](int code) { std::fprintf(stderr, "exit %d\n", code); });
    fake.setExecScript([](FakeNative& f) {
        f.windowEvent(0, LIME_WINDOW_CLOSE, 0, 0);
        std::fprintf(stderr, "still running\n");
    });
    useThreadsafeDeathTests();
    EXPECT_EXIT(app.exec(), testing::ExitedWithCode(0), "^exit 0\n$");
}

// Cancelling onExit from its own handler stops the exit, so the script carries on after the close
// with no windows left.
TEST_F(ApplicationLoop, ACancelledExitAfterTheLastCloseLeavesTheLoopRunning) {
    addWindow();
    app.onExit.add([&](int) { app.onExit.cancel(); });
    bool ranOn = false;
    fake.setExecScript([&](FakeNative& f) {
        f.windowEvent(0, LIME_WINDOW_CLOSE, 0, 0);
        ranOn = true;
    });
    app.exec();
    EXPECT_TRUE(ranOn);
    EXPECT_TRUE(app.windows().empty());
}

// Application::current() points at the application while it lives and goes back to null once it is
// destroyed; a fresh application already has a preloader but no window.
TEST(ApplicationCurrent, TheNewestApplicationIsCurrentUntilDestroyed) {
    EXPECT_EQ(lime::app::Application::current(), nullptr);
    {
        lime::app::Application app;
        EXPECT_EQ(lime::app::Application::current(), &app);
        EXPECT_NE(app.preloader, nullptr);
        EXPECT_EQ(app.window, nullptr);
    }
    EXPECT_EQ(lime::app::Application::current(), nullptr);
}
