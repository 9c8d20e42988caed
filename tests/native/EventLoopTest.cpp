// The real event loop: frames calling update then render, quitting from callbacks, and the SDL
// events a user or the system causes, turned into the program's mouse and window callbacks.
#include "NativeWindows.hpp"
#include "SdlProbe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using nativetest::WindowPtr;

// Records every callback as a line of text; `onUpdate` decides when to quit.
struct Recorder {
    // One line per callback, in the order the loop made the calls, which the tests compare whole,
    // e.g. "mouse 0 5,6 0" for type 0 at 5,6 with button 0.
    std::vector<std::string> calls;
    // The counters go up before the hooks run, so a hook sees its own call's number: the first
    // update's hook sees updates == 1.
    int updates = 0, renders = 0;
    std::vector<double> deltas;
    // The hooks do nothing by default; a test replaces one to quit, change the frame rate or close
    // a window at a chosen call.
    std::function<void(Recorder&)> onUpdate = [](Recorder&) {};
    std::function<void(Recorder&)> onRender = [](Recorder&) {};
    std::function<void(Recorder&, int type)> onWindow = [](Recorder&, int) {};

    // The user pointer is the one given to lime_app_exec, so this cast holds only while exec is
    // passed a Recorder, as exec() below passes &recorder.
    static Recorder& of(void* user) { return *static_cast<Recorder*>(user); }
    // The lambdas capture nothing, so they convert to plain function pointers for the C struct,
    // and all their state comes through the user pointer.
    static lime_app_callbacks callbacks() {
        lime_app_callbacks c{};
        c.update = [](void* user, double delta) {
            Recorder& r = of(user);
            r.calls.push_back("update");
            r.deltas.push_back(delta);
            ++r.updates;
            r.onUpdate(r);
        };
        c.render = [](void* user) {
            Recorder& r = of(user);
            r.calls.push_back("render");
            ++r.renders;
            r.onRender(r);
        };
        // x and y are cut to int before formatting, so 5.9 is recorded as 5.
        c.mouse = [](void* user, lime_window*, int type, double x, double y, int button) {
            of(user).calls.push_back("mouse " + std::to_string(type) + " " +
                                     std::to_string(static_cast<int>(x)) + "," +
                                     std::to_string(static_cast<int>(y)) + " " + std::to_string(button));
        };
        c.window_event = [](void* user, lime_window*, int type, int width, int height) {
            Recorder& r = of(user);
            r.calls.push_back("window " + std::to_string(type) + " " + std::to_string(width) + "x" +
                              std::to_string(height));
            r.onWindow(r, type);
        };
        c.sound_complete = [](void* user, int channel) {
            of(user).calls.push_back("sound " + std::to_string(channel));
        };
        return c;
    }
    // rfind(prefix, 0) matches only at position 0, a starts-with test: without("render") on
    // {"update", "render", "update"} keeps {"update", "update"}.
    std::vector<std::string> without(const std::string& prefix) const {
        std::vector<std::string> kept;
        for (const auto& call : calls)
            if (call.rfind(prefix, 0) != 0) kept.push_back(call);
        return kept;
    }
};

class EventLoopTest : public ::testing::Test {
protected:
    const lime::system::NativeApi& api = testsupport::loadRealNative();
    const lime_app_callbacks callbacks = Recorder::callbacks();
    Recorder recorder;

    // 250 frames a second keeps each frame short; 0, as some tests pass, is another accepted rate.
    int exec(int frameRate = 250) { return api.lime_app_exec(&callbacks, &recorder, frameRate); }
};

// The third render calls lime_app_quit(7), and exec returns that code; the recorded calls show
// each frame runs update before render and that no fourth update follows once quit is called.
TEST_F(EventLoopTest, EachFrameUpdatesThenRendersUntilQuit) {
    recorder.onRender = [this](Recorder& r) {
        if (r.renders == 3) api.lime_app_quit(7);
    };
    EXPECT_EQ(exec(), 7);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"update", "render", "update", "render", "update", "render"}));
    for (double delta : recorder.deltas) EXPECT_GE(delta, 0.0);
}

// Quitting in the second update gives exec -1, and that frame's render is never called, so the
// list ends in "update".
TEST_F(EventLoopTest, QuittingInUpdateSkipsThatFramesRender) {
    recorder.onUpdate = [this](Recorder& r) {
        if (r.updates == 2) api.lime_app_quit(-1);
    };
    EXPECT_EQ(exec(0), -1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"update", "render", "update"}));
}

// A nested exec during update returns -1 at once while the outer loop goes on to quit with 1; a
// later exec runs normally, and null callbacks also give -1.
TEST_F(EventLoopTest, ExecIsNotReentrantAndRunsAgainAfterReturning) {
    int nested = 0;
    recorder.onUpdate = [&](Recorder&) {
        nested = api.lime_app_exec(&callbacks, &recorder, 60);
        api.lime_app_quit(1);
    };
    EXPECT_EQ(exec(), 1);
    EXPECT_EQ(nested, -1);
    recorder.onUpdate = [this](Recorder&) { api.lime_app_quit(2); };
    EXPECT_EQ(exec(), 2);
    EXPECT_EQ(api.lime_app_exec(nullptr, nullptr, 60), -1);
}

// The rate changes on every update, to 0 on the first and 1000 after; the loop keeps calling
// update until the fourth quits, so exactly 4 updates come.
TEST_F(EventLoopTest, FrameRateCanChangeWhileRunning) {
    recorder.onUpdate = [this](Recorder& r) {
        api.lime_app_set_frame_rate(r.updates == 1 ? 0 : 1000);
        if (r.updates == 4) api.lime_app_quit(0);
    };
    EXPECT_EQ(exec(30), 0);
    EXPECT_EQ(recorder.updates, 4);
}

TEST_F(EventLoopTest, TimeNeverGoesBack) {
    double last = api.lime_time_ms();
    for (int i = 0; i < 1000; ++i) {
        const double now = api.lime_time_ms();
        ASSERT_GE(now, last);
        last = now;
    }
}

// Members start in declaration order: the window is created from config before the probe looks up
// its id by the same title.
class WindowEventTest : public EventLoopTest {
protected:
    lime_window_config config = nativetest::hiddenWindow("event test", 120, 90);
    WindowPtr window{api.lime_window_create(&config)};
    nativetest::SdlProbe sdl;
    Uint32 id = sdl.windowId("event test");

    // By default the first update quits, so one exec delivers the queued events, runs one update
    // and returns 0.
    void SetUp() override {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(id, 0u);
        recorder.onUpdate = [this](Recorder&) { api.lime_app_quit(0); };
    }
};

// Expected: left, right and middle buttons map to 0, 2 and 1, X1 yields nothing, motion is type 2
// with button 0; focus gained and lost are 0 and 1, the resize comes once as 200x150, the made-up
// 640x480 never, leave is 5, close 3, and the unknown window's close nothing.
TEST_F(WindowEventTest, MouseAndWindowEventsReachTheCallbacks) {
    sdl.pushButton(id, true, SDL_BUTTON_LEFT, 5, 6);
    sdl.pushButton(id, false, SDL_BUTTON_RIGHT, 7, 8);
    sdl.pushButton(id, true, SDL_BUTTON_MIDDLE, 1, 2);
    sdl.pushButton(id, true, SDL_BUTTON_X1, 1, 2); // no such button here: dropped
    sdl.pushMotion(id, 30, 40);
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    sdl.setWindowSize(id, 200, 150);                                 // SDL queues its own size event
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 200, 150); // same size again: once
    // The size reported is the window's: one that SDL made up (as for full screen with no
    // window manager on X11) is not.
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_LEAVE);
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    sdl.pushWindowEvent(id + 100, SDL_WINDOWEVENT_CLOSE); // no such window
    EXPECT_EQ(exec(), 0);
    // "update" comes last: every event queued before exec is delivered before the first frame's
    // update.
    const std::vector<std::string> expected = {
        "mouse 0 5,6 0", "mouse 1 7,8 2",    "mouse 0 1,2 1", "mouse 2 30,40 0", "window 0 0x0",
        "window 1 0x0",  "window 2 200x150", "window 5 0x0",  "window 3 0x0",    "update",
    };
    EXPECT_EQ(recorder.calls, expected);
}

// A close request and a quit event each give "window 3 0x0" yet end nothing; only the second
// update's quit does, and the window keeps its width of 120.
TEST_F(WindowEventTest, CloseRequestsLeaveTheWindowOpen) {
    recorder.onUpdate = [this](Recorder& r) {
        if (r.updates == 2) api.lime_app_quit(0);
    };
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    sdl.pushQuit();
    EXPECT_EQ(exec(), 0);
    EXPECT_EQ(recorder.without("render"),
              (std::vector<std::string>{"window 3 0x0", "window 3 0x0", "update", "update"}));
    int width = 0, height = 0;
    api.lime_window_get_size(window.get(), &width, &height);
    EXPECT_EQ(width, 120);
}

// Type 4 carries the full-screen state in the width, 1 on and 0 off, followed by a type 2 event
// with the window's actual size.
TEST_F(WindowEventTest, AltEnterTogglesFullScreenAndReportsIt) {
    sdl.pushKey(id, SDLK_RETURN, KMOD_LALT);
    ASSERT_EQ(exec(), 0);
    ASSERT_EQ(api.lime_window_get_fullscreen(window.get()), 1);
    int width = 0, height = 0;
    api.lime_window_get_size(window.get(), &width, &height);
    const std::string resized = "window 2 " + std::to_string(width) + "x" + std::to_string(height);
    EXPECT_EQ(recorder.without("render"), (std::vector<std::string>{"window 4 1x0", resized, "update"}));

    // Enter alone and a key repeat come before the keypad Enter; the first report is the switch
    // back to windowed, and the window ends not full screen.
    recorder.calls.clear();
    sdl.pushKey(id, SDLK_RETURN, KMOD_NONE);       // Enter alone
    sdl.pushKey(id, SDLK_RETURN, KMOD_RALT, true); // a key repeat
    sdl.pushKey(id, SDLK_KP_ENTER, KMOD_RALT);     // the keypad's Enter counts
    ASSERT_EQ(exec(), 0);
    EXPECT_EQ(api.lime_window_get_fullscreen(window.get()), 0);
    EXPECT_EQ(recorder.without("render").front(), "window 4 0x0");
}

TEST_F(WindowEventTest, ClosingTheWindowInsideACallbackIsSafe) {
    recorder.onWindow = [this](Recorder&, int type) {
        if (type == LIME_WINDOW_CLOSE) window.reset();
    };
    sdl.pushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    sdl.pushButton(id, true, SDL_BUTTON_LEFT, 1, 1); // for a window that is gone by then
    sdl.pushQuit();                                  // no window left: the loop ends
    // The update hook does nothing, and the expected list has no "update": the quit event, with no
    // window left, ends the loop before any frame.
    recorder.onUpdate = [](Recorder&) {};
    EXPECT_EQ(exec(), 0);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"window 3 0x0"}));
}

} // namespace
