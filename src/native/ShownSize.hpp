// The size of what a window really shows. SDL's own can differ from it on X11: with no window
// manager, full screen leaves the X window at its size while SDL reports the screen's, and
// keeps reporting that after leaving full screen. There the X server is asked, through libX11
// reached at run time (the module does not link it), whenever SDL's size differs from the
// server's last answer; elsewhere SDL's size is the shown one. Main thread only.
#pragma once

#include <SDL.h>

namespace native {

class ShownSize final {
public:
    explicit ShownSize(SDL_Window* window);
    ShownSize(const ShownSize&) = delete;
    ShownSize& operator=(const ShownSize&) = delete;
    ~ShownSize();

    // Corrects SDL's size of the window (w x h, points or pixels: on X11 they are the same)
    // to the size the window has on screen.
    void correct(int& w, int& h);

private:
    using GetGeometry = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                                unsigned int* width, unsigned int* height, unsigned int* border,
                                unsigned int* depth);

    void* x11_ = nullptr; // libX11, loaded for as long as this lives
    GetGeometry getGeometry_ = nullptr;
    void* display_ = nullptr;
    unsigned long xWindow_ = 0;
    int serverWidth_ = -1, serverHeight_ = -1; // the server's last answer
};

} // namespace native
