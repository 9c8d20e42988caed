// openfl.display.Application: the media-layer application with the display layer's servicing:
// each update fires the due timers, and the time spent inactive moves every running timer on.
// Making one makes it the current application and makes sure the root clip exists.
#pragma once

#include "lime/app/Application.hpp"
#include "openfl/display/Window.hpp"
#include "runtime/Object.hpp"

#include <memory>

namespace openfl::display {

class Application : public lime::app::Application {
public:
    Application();

    // Creates the native window from the window attributes (fields read by name, their context
    // attributes under "context"), its Window and Stage, and adds it; the first becomes window.
    // resizable false gives the stage the fixed size width × height. Afterwards the context's
    // "type" holds what was obtained: "opengl", or "cairo" for software rendering.
    // Throws "Could not create window" when the platform makes none, followed by ": " and the
    // native module's reason when it gives one.
    std::shared_ptr<Window> createWindow(const runtime::ObjectPtr& attributes);

    static constexpr const char* windowCreateFailed = "Could not create window";

protected:
    void update(double deltaMs) override;
    void resumed(double inactiveMs) override;
};

} // namespace openfl::display
