// lime.app.Application: the application object with its windows, its start-up preloader and the
// native event loop. The most recently made application is current() until it is destroyed.
// Everything runs on the main thread, inside the native loop's callbacks once exec() runs. An
// exception thrown inside a callback never crosses into the native module: the loop is asked to
// quit and exec() throws it again once the loop has returned.
#pragma once

#include "lime/app/Module.hpp"
#include "lime/utils/Preloader.hpp"
#include "runtime/StringKeyMap.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lime_window; // the native module's window, opaque here

namespace lime::ui {
class Window;
}

namespace lime::app {

class Application : public Module {
public:
    Application();
    ~Application() override;

    static Application* current();

    runtime::StringKeyMap<std::string> meta;
    std::shared_ptr<utils::Preloader> preloader;
    // The main window: the first one added; null until then and after it has closed.
    std::shared_ptr<ui::Window> window;

    const std::vector<std::shared_ptr<ui::Window>>& windows() const { return windows_; }
    void addWindow(std::shared_ptr<ui::Window> added);
    // Drops a closed window; when none is left, System::exit(0).
    void removeWindow(const ui::Window* closed);

    int frameRate() const { return frameRate_; }
    void setFrameRate(int framesPerSecond);

    // Runs the native loop until it returns; dispatches onExit with its code and returns it.
    int exec();

    // Each update, after the display layer's own servicing; delta in milliseconds.
    Event<double> onUpdate;
    // A sound channel finished its last pass.
    Event<int> onSoundComplete;

protected:
    // Hooks for the display layer. update: once per frame; render: draws every window;
    // resumed: the application is active again after inactiveMs of the native clock.
    virtual void update(double deltaMs);
    virtual void render();
    virtual void resumed(double inactiveMs);

private:
    struct Trampolines;
    std::shared_ptr<ui::Window> findWindow(const lime_window* handle) const;
    void windowEvent(const lime_window* handle, int type, int width, int height);
    void activate();
    void deactivate();

    std::vector<std::shared_ptr<ui::Window>> windows_;
    int frameRate_ = 60;
    bool running_ = false;
    std::exception_ptr pending_;
    std::optional<double> inactiveSince_;
};

} // namespace lime::app
