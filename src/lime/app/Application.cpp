/*
 * Runs the application's native event loop and routes its C callbacks to the application object
 * and its windows. exec hands a static callback table and this to the native loop. Each callback
 * casts the user pointer back and runs its handler through guarded, which keeps the first
 * exception in pending_ so exec can rethrow it after the loop returns. Window events reach windows
 * by matching their native handle. Deactivation pauses all audio and records the system timer;
 * activation resumes audio and reports the time spent inactive.
 */
#include "lime/app/Application.hpp"

#include "lime/system/NativeApi.hpp"
#include "lime/system/System.hpp"
#include "lime/ui/Window.hpp"

#include <algorithm>
#include <utility>

namespace lime::app {

using system::native;

namespace {
Application*& currentApplication() {
    static Application* current = nullptr;
    return current;
}
} // namespace

// The C callbacks of the loop. Each runs its handler inside a guard: the first exception is kept
// for exec() and the loop is asked to quit; nothing more runs until the loop has returned.
struct Application::Trampolines {
    template <class F> static void guarded(void* user, F&& handler) {
        auto* app = static_cast<Application*>(user);
        if (app->pending_) return;
        try {
            handler(*app);
        } catch (...) {
            app->pending_ = std::current_exception();
            // The code -1 never reaches onExit, because exec rethrows before dispatching when an
            // exception is pending.
            native().lime_app_quit(-1);
        }
    }
    static void update(void* user, double deltaMs) {
        guarded(user, [&](Application& app) { app.update(deltaMs); });
    }
    static void render(void* user) {
        guarded(user, [](Application& app) { app.render(); });
    }
    static void mouse(void* user, lime_window* handle, int type, double x, double y, int button) {
        guarded(user, [&](Application& app) {
            if (auto window = app.findWindow(handle)) window->onMouse(type, x, y, button);
        });
    }
    static void windowEvent(void* user, lime_window* handle, int type, int width, int height) {
        guarded(user, [&](Application& app) { app.windowEvent(handle, type, width, height); });
    }
    static void soundComplete(void* user, int channel) {
        guarded(user, [&](Application& app) { app.onSoundComplete.dispatch(channel); });
    }
};

Application::Application() : preloader(std::make_shared<utils::Preloader>()) { currentApplication() = this; }

Application::~Application() {
    // Cleared only while this is still current, so destroying an older application leaves a newer
    // one in place.
    if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::current() { return currentApplication(); }

void Application::addWindow(std::shared_ptr<ui::Window> added) {
    // Only the first window added becomes the main window. After the main window closes, window
    // stays null until another window is added.
    if (!window) window = added;
    windows_.push_back(std::move(added));
}

void Application::removeWindow(const ui::Window* closed) {
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == closed; });
    if (it == windows_.end()) return;
    // Kept until this returns: the caller may be the window itself.
    std::shared_ptr<ui::Window> keep = *it;
    windows_.erase(it);
    if (window.get() == closed) window = nullptr;
    // An onExit listener can cancel the exit, in which case System::exit returns and the
    // application runs on with no windows.
    if (windows_.empty()) system::System::exit(0);
}

void Application::setFrameRate(int framesPerSecond) {
    frameRate_ = framesPerSecond;
    // Before exec the rate is only stored, because exec passes frameRate_ to the loop when it
    // starts.
    if (running_) native().lime_app_set_frame_rate(framesPerSecond);
}

int Application::exec() {
    static const lime_app_callbacks callbacks{&Trampolines::update, &Trampolines::render, &Trampolines::mouse,
                                              &Trampolines::windowEvent, &Trampolines::soundComplete};
    // Reset before each run, because guarded treats a non-null value as a failed run and skips
    // every handler.
    pending_ = nullptr;
    running_ = true;
    const int code = native().lime_app_exec(&callbacks, this, frameRate_);
    running_ = false;
    // std::exchange leaves pending_ null before the rethrow, so a later exec starts clean. onExit
    // is not dispatched for a failed run.
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    onExit.dispatch(code);
    return code;
}

void Application::update(double deltaMs) { onUpdate.dispatch(deltaMs); }

void Application::render() {
    // A copy: a render handler may close a window.
    const auto windows = windows_;
    for (const auto& w : windows)
        if (w->handle()) w->onRender();
}

void Application::resumed(double) {}

std::shared_ptr<ui::Window> Application::findWindow(const lime_window* handle) const {
    for (const auto& w : windows_)
        if (w->handle() == handle) return w;
    return nullptr;
}

void Application::windowEvent(const lime_window* handle, int type, int width, int height) {
    auto target = findWindow(handle);
    if (!target) return;
    switch (type) {
    // The application-level step runs before the window's handler, so audio is resumed and
    // resumed() is called first.
    case LIME_WINDOW_ACTIVATE:
        activate();
        target->onActivate();
        break;
    case LIME_WINDOW_DEACTIVATE:
        deactivate();
        target->onDeactivate();
        break;
    case LIME_WINDOW_RESIZE: target->onResize(width, height); break;
    case LIME_WINDOW_CLOSE: target->onCloseRequest(); break;
    // For this event, width carries the fullscreen flag: any non-zero value gives true.
    case LIME_WINDOW_FULLSCREEN: target->onFullscreen(width != 0); break;
    case LIME_WINDOW_MOUSE_LEAVE: target->onMouseLeave(); break;
    default: break;
    }
}

void Application::deactivate() {
    // Repeated deactivations keep the first timestamp, so the inactive span counts from the first
    // deactivate.
    if (inactiveSince_) return;
    native().lime_audio_pause_all();
    inactiveSince_ = system::System::getTimer();
}

void Application::activate() {
    if (!inactiveSince_) return;
    // Example: deactivated at timer 1000 and activated at 4500 gives resumed(3500).
    const double inactiveMs = system::System::getTimer() - *inactiveSince_;
    inactiveSince_.reset();
    native().lime_audio_resume_all();
    resumed(inactiveMs);
}

} // namespace lime::app
