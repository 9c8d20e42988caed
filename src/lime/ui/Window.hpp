// lime.ui.Window: one native window of the application. Owns the native handle and closes it
// at the latest when destroyed. The display layer derives from it to drive its stage from the
// native events (the on* hooks, called by the application inside the loop). Main thread only.
#pragma once

#include "native/api.h"

#include <string>

namespace openfl::display {
class Stage;
}

namespace lime::app {
class Application;
}

namespace lime::ui {

class Window {
public:
    // Takes ownership of an open native window.
    Window(app::Application& application, lime_window* handle, std::string title);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    app::Application& application() const { return application_; }
    // Null once closed.
    lime_window* handle() const { return handle_; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    // Size in window coordinates; 0 once closed.
    int width() const;
    int height() const;
    // Drawable pixels per window coordinate.
    double scale() const;

    // Closes the native window and leaves the application (which may end the process).
    void close();
    bool closed() const { return handle_ == nullptr; }

    // The display layer's stage shown in this window; not owned here.
    openfl::display::Stage* stage = nullptr;

    // Native events, delivered by the application.
    virtual void onRender() {}
    virtual void onMouse(int /*type*/, double /*x*/, double /*y*/, int /*button*/) {}
    virtual void onMouseLeave() {}
    virtual void onResize(int /*width*/, int /*height*/) {}
    virtual void onFullscreen(bool /*fullscreen*/) {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // A close request from the platform (window manager, Alt+F4): closes the window.
    virtual void onCloseRequest() { close(); }

protected:
    // Runs in close(), while the native window is still open.
    virtual void onClosing() {}

private:
    app::Application& application_;
    lime_window* handle_;
    std::string title_;
};

} // namespace lime::ui
