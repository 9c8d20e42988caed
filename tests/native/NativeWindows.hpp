// Owning handles and a default configuration for windows made through the real module.
#pragma once

#include "support/RealNative.hpp"

#include <memory>

namespace nativetest {

struct WindowCloser {
    void operator()(lime_window* window) const { testsupport::loadRealNative().lime_window_close(window); }
};
using WindowPtr = std::unique_ptr<lime_window, WindowCloser>;

struct TextureDestroyer {
    void operator()(lime_texture* texture) const {
        testsupport::loadRealNative().lime_texture_destroy(texture);
    }
};
using TexturePtr = std::unique_ptr<lime_texture, TextureDestroyer>;

// A hidden software window: what unit tests draw into.
inline lime_window_config hiddenWindow(const char* title, int width, int height) {
    lime_window_config c{};
    c.title = title;
    c.width = width;
    c.height = height;
    c.hidden = 1;
    c.hardware = 0;
    c.resizable = 1;
    c.has_background = 1;
    c.background = 0x102030;
    return c;
}

} // namespace nativetest
