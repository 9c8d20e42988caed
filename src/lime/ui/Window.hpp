// lime.ui.Window: one native window of the application. Owns the native handle and closes it
// at the latest when destroyed. The display layer derives from it to drive its stage from the
// native events (the on* hooks, called by the application inside the loop). The static members
// open a native window and reach one by its handle, for the layers above, which never call the
// native module themselves. Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct lime_window; // the native module's window, opaque here

namespace openfl::display {
class Stage;
}

namespace lime::app {
class Application;
}

namespace lime::ui {

// What a native window is made from. Window coordinates; the size is taken into 1..16384.
struct WindowAttributes {
    std::string title;
    int width = 0, height = 0;
    bool fullscreen = false, resizable = false, borderless = false, hidden = false, maximized = false,
         minimized = false, alwaysOnTop = false, allowHighDPI = false;
    bool hardware = true; // OpenGL rendering; false: software rendering
    bool vsync = false, depth = true, stencil = true;
    int antialiasing = 0; // 0 none; 2..3 multisampling; 4 or more high-quality multisampling
    int colorDepth = 0;   // 32 asks for a 32-bit colour buffer; anything else leaves it to the platform
    bool hasBackground = false;
    uint32_t background = 0; // 0xRRGGBB when hasBackground; otherwise the window is cleared transparent
};

// Mouse events as the native loop reports them (onMouse's type).
enum MouseEventType : int { MOUSE_DOWN = 0, MOUSE_UP = 1, MOUSE_MOVE = 2 };
enum class Cursor { ARROW, POINTER };

class Window {
public:
    // A new native window, or null when the platform makes none.
    static lime_window* open(const WindowAttributes& attributes);
    // What the window's drawing runs on: "opengl" or "software".
    static std::string contextTypeOf(lime_window* handle);
    // Drawable pixels per window coordinate of an open native window.
    static double scaleOf(lime_window* handle);
    static void setCursorOf(lime_window* handle, Cursor cursor);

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
