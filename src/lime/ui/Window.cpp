/*
 * Opens native windows from WindowAttributes through the native module and wraps each handle
 * together with its renderer. Every accessor checks the handle first, so a closed window answers
 * with neutral values and never calls the native module. Closing drops the renderer before the
 * native window and then tells the application.
 */
#include "lime/ui/Window.hpp"

#include "lime/app/Application.hpp"
#include "lime/graphics/Renderer.hpp"
#include "lime/system/NativeApi.hpp"

namespace lime::ui {

using system::native;

// The mouse constants reach onMouse as plain ints from the native loop, so they must equal the
// native module's values. The build fails if they drift apart.
static_assert(int{MOUSE_DOWN} == LIME_MOUSE_DOWN && int{MOUSE_UP} == LIME_MOUSE_UP &&
              int{MOUSE_MOVE} == LIME_MOUSE_MOVE);

namespace {

lime_window* open(const WindowAttributes& a) {
    lime_window_config c{};
    // c.title points into the attributes' string, which therefore has to stay alive until
    // lime_window_create returns.
    c.title = a.title.c_str();
    c.width = a.width;
    c.height = a.height;
    c.fullscreen = a.fullscreen;
    c.resizable = a.resizable;
    c.borderless = a.borderless;
    c.hidden = a.hidden;
    c.maximized = a.maximized;
    c.minimized = a.minimized;
    c.always_on_top = a.alwaysOnTop;
    c.allow_high_dpi = a.allowHighDPI;
    c.hardware = a.hardware;
    c.vsync = a.vsync;
    c.depth = a.depth;
    c.stencil = a.stencil;
    c.antialiasing = a.antialiasing;
    c.color_depth = a.colorDepth;
    c.has_background = a.hasBackground;
    c.background = a.background;
    return native().lime_window_create(&c);
}

} // namespace

Window::Window(app::Application& application, const WindowAttributes& attributes)
    : Window(application, open(attributes), attributes.title) {}

// A renderer is made only for a non-null handle, so a window the platform did not make has neither
// a handle nor a renderer.
Window::Window(app::Application& application, lime_window* handle, std::string title)
    : application_(application), handle_(handle),
      renderer_(handle ? std::make_unique<graphics::Renderer>(handle) : nullptr), title_(std::move(title)) {}

Window::~Window() { closeNative(); }

void Window::closeNative() {
    // The renderer is released before the native window it draws into is closed. handle_ is then
    // cleared, so a second call, such as close() followed by the destructor, does nothing.
    renderer_.reset();
    if (handle_) native().lime_window_close(handle_);
    handle_ = nullptr;
}

std::string Window::contextType() const {
    const char* type = handle_ ? native().lime_window_get_context_type(handle_) : nullptr;
    return type ? type : "";
}

void Window::setCursor(Cursor cursor) {
    if (handle_)
        native().lime_window_set_cursor(handle_,
                                        cursor == Cursor::POINTER ? LIME_CURSOR_POINTER : LIME_CURSOR_ARROW);
}

void Window::setTitle(const std::string& title) {
    title_ = title;
    if (handle_) native().lime_window_set_title(handle_, title_.c_str());
}

bool Window::fullscreen() const { return handle_ && native().lime_window_get_fullscreen(handle_) != 0; }

void Window::setFullscreen(bool fullscreen) {
    if (handle_) native().lime_window_set_fullscreen(handle_, fullscreen ? 1 : 0);
}

int Window::width() const {
    int w = 0, h = 0;
    if (handle_) native().lime_window_get_size(handle_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (handle_) native().lime_window_get_size(handle_, &w, &h);
    return h;
}

double Window::scale() const { return handle_ ? native().lime_window_get_scale(handle_) : 1.0; }

void Window::close() {
    // Because of this early return, removeWindow runs at most once per window, even if close is
    // called again.
    if (!handle_) return;
    closeNative();
    // Last: this may destroy the window or end the process.
    application_.removeWindow(this);
}

} // namespace lime::ui
