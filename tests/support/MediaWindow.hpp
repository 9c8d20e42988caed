// A media-layer window around a native window that a test or benchmark opened, with an
// application of its own to belong to: what a stage is drawn through outside an application's
// start. Owns the native window. The native module must stay installed while it lives.
#pragma once

#include "lime/app/Application.hpp"
#include "lime/ui/Window.hpp"

namespace testsupport {

struct MediaWindow {
    explicit MediaWindow(lime_window* handle) : window(application, handle, "test") {}

    lime::app::Application application;
    lime::ui::Window window;
};

} // namespace testsupport
