// lime.ui.Window: one native window of the application and the renderer that draws into it.
// Owns both and closes them at the latest when destroyed. The display layer derives from it and
// is driven through the on* hooks, which the application calls inside the loop. Main thread only.
#pragma once

#include "runtime/Object.hpp"

#include <cstdint>
#include <memory>
#include <string>

struct lime_window; // the native module's window, opaque here

namespace lime::app {
class Application;
}

namespace lime::graphics {
class Renderer;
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
    // Opens a native window; closed() from the start when the platform makes none.
    Window(app::Application& application, const WindowAttributes& attributes);
    // Takes ownership of an open native window (or of none: null).
    Window(app::Application& application, lime_window* handle, std::string title);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    app::Application& application() const { return application_; }
    // The native window, for the media layer; null once closed.
    lime_window* handle() const { return handle_; }
    // Draws into the window; null once closed.
    graphics::Renderer* renderer() const { return renderer_.get(); }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    // Size in window coordinates; 0 once closed.
    int width() const;
    int height() const;
    // Drawable pixels per window coordinate; 1 once closed.
    double scale() const;
    void setCursor(Cursor cursor);
    // What the window's drawing runs on: "opengl" or "software"; empty once closed.
    std::string contextType() const;

    // Closes the native window and leaves the application (which may end the process).
    void close();
    bool closed() const { return handle_ == nullptr; }

    // What the window shows (the display layer's stage); not owned here.
    runtime::Object* stage = nullptr;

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

private:
    // Drops the renderer's textures, then the native window.
    void closeNative();

    app::Application& application_;
    lime_window* handle_;
    std::unique_ptr<graphics::Renderer> renderer_;
    std::string title_;
};

} // namespace lime::ui
