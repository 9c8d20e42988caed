/*
 * Resolves GLX entry points through SDL's GL lookup and Xlib ones from libX11, keeping the MESA
 * copy only when every needed pointer was found. Each copy installs a handler that records X
 * errors in one file-wide flag shared by all instances, checks the drawable's size, sends the
 * copies, then syncs so errors arrive before the old handler is restored.
 */
#include "native/SubBufferCopy.hpp"

#include <cstring>

namespace native {
namespace {

// Set by the handler while a copy runs; X errors are delivered on the thread that syncs.
bool copyFailed = false;

// Only records the failure; copy() reads the flag after its sync.
int noteError(void* /*display*/, void* /*event*/) {
    copyFailed = true;
    return 0;
}

// A null library yields null functions, so a failed libX11 load leaves the reachable check false.
template <class F> F function(void* library, const char* name) {
    return library ? reinterpret_cast<F>(SDL_LoadFunction(library, name)) : nullptr;
}

template <class F> F glx(const char* name) { return reinterpret_cast<F>(SDL_GL_GetProcAddress(name)); }

} // namespace

SubBufferCopy::SubBufferCopy(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    // Any other renderer, video driver or vsync leaves copy_ null, so available() is false.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strcmp(info.name, "opengl") != 0 || !video || std::strcmp(video, "x11") != 0 ||
        (info.flags & SDL_RENDERER_PRESENTVSYNC))
        return;
    x11_ = SDL_LoadObject("libX11.so.6");
    using Extensions = const char* (*)(void* display, int screen);
    using DefaultScreen = int (*)(void* display);
    const auto extensions = glx<Extensions>("glXQueryExtensionsString");
    const auto screenOf = function<DefaultScreen>(x11_, "XDefaultScreen");
    currentDisplay_ = glx<CurrentDisplay>("glXGetCurrentDisplay");
    currentDrawable_ = glx<CurrentDrawable>("glXGetCurrentDrawable");
    setErrorHandler_ = function<SetErrorHandler>(x11_, "XSetErrorHandler");
    sync_ = function<Sync>(x11_, "XSync");
    getGeometry_ = function<GetGeometry>(x11_, "XGetGeometry");
    void* display = currentDisplay_ ? currentDisplay_() : nullptr;
    const bool reachable =
        extensions && screenOf && display && currentDrawable_ && setErrorHandler_ && sync_ && getGeometry_;
    // The list is queried only when every pointer exists, since copy() calls them unchecked.
    const char* list = reachable ? extensions(display, screenOf(display)) : nullptr;
    if (list && std::strstr(list, "GLX_MESA_copy_sub_buffer")) copy_ = glx<Copy>("glXCopySubBufferMESA");
}

SubBufferCopy::~SubBufferCopy() {
    if (x11_) SDL_UnloadObject(x11_);
}

bool SubBufferCopy::drawableIs(void* display, unsigned long drawable, int width, int height) const {
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    return getGeometry_(display, drawable, &root, &x, &y, &w, &h, &border, &depth) != 0 &&
           static_cast<int>(w) == width && static_cast<int>(h) == height;
}

bool SubBufferCopy::copy(const std::vector<SDL_Rect>& rects, int width, int height) {
    void* display = copy_ ? currentDisplay_() : nullptr;
    const unsigned long drawable = display ? currentDrawable_() : 0;
    if (!drawable) return false;
    copyFailed = false;
    // Set before the geometry query so an error from that query also lands in copyFailed.
    const ErrorHandler previous = setErrorHandler_(noteError);
    // The window may have been resized by the server since the size was read: asking for the
    // old rectangles then is an X error.
    bool copied = drawableIs(display, drawable, width, height) && !copyFailed;
    // Rectangles outside the drawable are skipped, not failed; y flips to GL's bottom-left origin:
    // height 600, r.y 10, r.h 50 gives 540.
    for (const SDL_Rect& r : rects)
        if (copied && r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= width && r.y + r.h <= height)
            copy_(display, drawable, r.x, height - r.y - r.h, r.w, r.h);
    sync_(display, 0); // delivers the copy's errors, if any, to noteError
    // Restored only after the sync, so the copy's errors never reach the previous handler.
    setErrorHandler_(previous);
    return copied && !copyFailed;
}

} // namespace native
