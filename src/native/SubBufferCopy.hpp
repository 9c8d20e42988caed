// SubBufferCopy: shows parts of an OpenGL window's back buffer through GLX_MESA_copy_sub_buffer
// and leaves the back buffer as it is (a swap leaves it undefined), which is what drawing only
// the changes needs. GLX and libX11 are reached at run time, through SDL's loader, so the module
// links neither. A copy never asks for a rectangle outside the drawable as the X server has it
// at that moment, and an X error from it is caught and reported as a failed copy: Xlib's default
// handler, which ends the process, never sees it. Main thread only, with the window's GL context
// current.
#pragma once

#include <SDL.h>

#include <vector>

namespace native {

class SubBufferCopy final {
public:
    // Usable only for an OpenGL renderer without vsync on X11 whose GLX has the extension.
    explicit SubBufferCopy(SDL_Renderer* renderer);
    SubBufferCopy(const SubBufferCopy&) = delete;
    SubBufferCopy& operator=(const SubBufferCopy&) = delete;
    ~SubBufferCopy();

    bool available() const { return copy_ != nullptr; }
    // Copies the rectangles (drawable pixels, top-left origin) of the current drawable, which
    // is width x height, to the window. False when the drawable is not that size now or the copy
    // failed: then what the window shows is unknown.
    bool copy(const std::vector<SDL_Rect>& rects, int width, int height);

private:
    using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using ErrorHandler = int (*)(void* display, void* event);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);
    using Sync = int (*)(void* display, int discard);
    using GetGeometry = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                                unsigned int* width, unsigned int* height, unsigned int* border,
                                unsigned int* depth);

    bool drawableIs(void* display, unsigned long drawable, int width, int height) const;

    void* x11_ = nullptr; // libX11, loaded for as long as this lives
    Copy copy_ = nullptr;
    CurrentDisplay currentDisplay_ = nullptr;
    CurrentDrawable currentDrawable_ = nullptr;
    SetErrorHandler setErrorHandler_ = nullptr;
    Sync sync_ = nullptr;
    GetGeometry getGeometry_ = nullptr;
};

} // namespace native
