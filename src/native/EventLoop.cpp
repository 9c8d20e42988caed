// The event loop and time entry points.
#include "native/EventLoop.hpp"

#include "native/Audio.hpp"
#include "native/Entries.hpp"
#include "native/Immortal.hpp"
#include "native/SdlRuntime.hpp"
#include "native/Window.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace native {
namespace {

int buttonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
    }
}

bool isAltEnter(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    return !key.repeat && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

} // namespace

double nowMs() {
    static const Uint64 start = SDL_GetPerformanceCounter();
    static const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs;
}

EventLoop& EventLoop::instance() {
    static Immortal<EventLoop> loop;
    return loop.get();
}

void EventLoop::setFrameRate(int frameRate) { periodMs_ = frameRate > 0 ? 1000.0 / frameRate : 0.0; }

void EventLoop::quit(int code) {
    quitting_ = true;
    exitCode_ = code;
}

int EventLoop::exec(const lime_app_callbacks& callbacks, void* user, int frameRate) {
    if (running_ || !SdlRuntime::instance().eventsReady()) return -1;
    callbacks_ = &callbacks;
    user_ = user;
    running_ = true;
    // Cleared however exec leaves, an escaping exception included.
    const std::unique_ptr<bool, void (*)(bool*)> running(&running_, [](bool* flag) { *flag = false; });
    quitting_ = false;
    exitCode_ = 0;
    setFrameRate(frameRate);
    lastUpdateMs_ = nextFrameMs_ = nowMs();
    while (!quitting_) {
        waitForEvents();
        if (!quitting_) deliverWindowNotices();
        if (!quitting_) deliverFinishedSounds();
        const double now = nowMs();
        if (!quitting_ && (periodMs_ <= 0 || now >= nextFrameMs_)) runFrame(now);
    }
    return exitCode_;
}

// Sleeps in SDL's wait until an event comes or the next frame is due, then drains the queue.
void EventLoop::waitForEvents() {
    const double remaining = periodMs_ > 0 ? nextFrameMs_ - nowMs() : 0.0;
    const int timeout = remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeout)) return;
    dispatch(event);
    while (!quitting_ && SDL_PollEvent(&event)) dispatch(event);
}

void EventLoop::runFrame(double now) {
    const double delta = now - lastUpdateMs_;
    lastUpdateMs_ = now;
    if (callbacks_->update) callbacks_->update(user_, delta);
    if (!quitting_ && callbacks_->render) callbacks_->render(user_);
    // Late frames are not caught up: the next one is a full period after this one at most.
    nextFrameMs_ += periodMs_;
    if (nextFrameMs_ <= now) nextFrameMs_ = now + periodMs_;
}

void EventLoop::dispatch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closeAll(); break;
    case SDL_WINDOWEVENT: windowEvent(event.window); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_MOUSEMOTION:
        if (lime_window* window = lime_window::fromId(event.motion.windowID); window && callbacks_->mouse)
            callbacks_->mouse(user_, window, LIME_MOUSE_MOVE, event.motion.x, event.motion.y, 0);
        break;
    default: break;
    }
}

// A quit request from the system (a signal, a session ending) asks every window to close;
// with no window left there is nobody to ask, and the loop ends.
void EventLoop::closeAll() {
    const std::vector<lime_window*> windows = lime_window::all();
    if (windows.empty()) quit(0);
    for (lime_window* window : windows)
        if (!quitting_ && lime_window::isOpen(window)) report(window, LIME_WINDOW_CLOSE, 0, 0);
}

void EventLoop::windowEvent(const SDL_WindowEvent& event) {
    lime_window* window = lime_window::fromId(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: report(window, LIME_WINDOW_ACTIVATE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: report(window, LIME_WINDOW_DEACTIVATE, 0, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->canvas().invalidate();
        window->canvas().repaint();
        reportSize(window);
        break;
    // The frame on screen is the canvas's to keep: the program draws only when its picture changes.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: window->canvas().repaint(); break;
    case SDL_WINDOWEVENT_CLOSE: report(window, LIME_WINDOW_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_LEAVE: report(window, LIME_WINDOW_MOUSE_LEAVE, 0, 0); break;
    default: break;
    }
}

void EventLoop::mouseButton(const SDL_MouseButtonEvent& event) {
    lime_window* window = lime_window::fromId(event.windowID);
    const int button = buttonIndex(event.button);
    if (!window || button < 0 || !callbacks_->mouse) return;
    const int type = event.type == SDL_MOUSEBUTTONDOWN ? LIME_MOUSE_DOWN : LIME_MOUSE_UP;
    callbacks_->mouse(user_, window, type, event.x, event.y, button);
}

void EventLoop::keyDown(const SDL_KeyboardEvent& event) {
    lime_window* window = lime_window::fromId(event.windowID);
    if (window && isAltEnter(event)) window->setFullscreen(!window->fullscreen());
}

// The shown size is looked at on every turn as well: on X11 it can change with no event of
// SDL's (a window manager's resize to the size SDL had already made up for full screen).
void EventLoop::deliverWindowNotices() {
    const std::vector<lime_window*> windows = lime_window::all();
    for (lime_window* window : windows) {
        if (quitting_ || !lime_window::isOpen(window)) continue;
        const std::optional<bool> fullscreen = window->takeFullscreenNotice();
        if (!fullscreen) {
            reportSize(window);
            continue;
        }
        report(window, LIME_WINDOW_FULLSCREEN, *fullscreen ? 1 : 0, 0);
        if (quitting_ || !lime_window::isOpen(window)) continue;
        // Always followed by the size, changed or not; a window manager that resizes later
        // reports the change again when it comes.
        int width = 0, height = 0;
        window->size(&width, &height);
        window->noteReportedSize(width, height);
        report(window, LIME_WINDOW_RESIZE, width, height);
    }
}

void EventLoop::deliverFinishedSounds() {
    for (int channel : AudioOutput::instance().takeFinished())
        if (!quitting_ && callbacks_->sound_complete) callbacks_->sound_complete(user_, channel);
}

void EventLoop::report(lime_window* window, int type, int width, int height) {
    if (callbacks_->window_event) callbacks_->window_event(user_, window, type, width, height);
}

void EventLoop::reportSize(lime_window* window) {
    int width = 0, height = 0;
    window->size(&width, &height);
    if (window->noteReportedSize(width, height)) report(window, LIME_WINDOW_RESIZE, width, height);
}

} // namespace native

namespace native::entry {

int lime_app_exec(const lime_app_callbacks* callbacks, void* user, int frame_rate) {
    return callbacks ? EventLoop::instance().exec(*callbacks, user, frame_rate) : -1;
}

void lime_app_quit(int exit_code) { EventLoop::instance().quit(exit_code); }

void lime_app_set_frame_rate(int frame_rate) { EventLoop::instance().setFrameRate(frame_rate); }

double lime_time_ms(void) { return nowMs(); }

} // namespace native::entry
