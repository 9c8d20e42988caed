#include "native/ShownSize.hpp"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h> // with Xlib's macros: this file is kept out of the unity build
#endif

namespace native {

ShownSize::ShownSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11_ = SDL_LoadObject("libX11.so.6");
    getGeometry_ = x11_ ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(x11_, "XGetGeometry")) : nullptr;
    display_ = info.info.x11.display;
    xWindow_ = info.info.x11.window;
#else
    (void)window;
#endif
}

ShownSize::~ShownSize() {
    if (x11_) SDL_UnloadObject(x11_);
}

void ShownSize::correct(int& w, int& h) {
    if (!getGeometry_) return;
    // SDL takes every size the server reports; it differs from the server's only by a size of
    // its own making.
    if (w != serverWidth_ || h != serverHeight_) {
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (!getGeometry_(display_, xWindow_, &root, &x, &y, &width, &height, &border, &depth)) return;
        serverWidth_ = static_cast<int>(width);
        serverHeight_ = static_cast<int>(height);
    }
    w = serverWidth_;
    h = serverHeight_;
}

} // namespace native
