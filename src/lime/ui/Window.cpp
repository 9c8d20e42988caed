#include "lime/ui/Window.hpp"

#include "lime/app/Application.hpp"
#include "lime/system/NativeApi.hpp"

namespace lime::ui {

using system::native;

Window::Window(app::Application& application, lime_window* handle, std::string title)
    : application_(application), handle_(handle), title_(std::move(title)) {}

Window::~Window() {
    if (handle_) native().lime_window_close(handle_);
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
    if (!handle_) return;
    onClosing();
    native().lime_window_close(handle_);
    handle_ = nullptr;
    // Last: this may destroy the window or end the process.
    application_.removeWindow(this);
}

} // namespace lime::ui
