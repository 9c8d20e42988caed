// Canvas: a window's drawing inside the native module. Collects a frame's draws and draws, at
// present, only what differs from the frame last presented, which it keeps with its textures to
// compare, to show again (exposed, restored, resized) and to read back; after a change of size
// or full screen the next frame is drawn whole. Coordinates are drawable pixels, of the part of
// the drawable that the window shows (on X11 with no window manager, a full-screen window shows
// less than SDL draws into). Why it draws as it does: docs/design-notes.md.
#pragma once

#include "native/SdlHandles.hpp"
#include "native/ShownSize.hpp"
#include "native/SubBufferCopy.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace native {

class Canvas final {
public:
    // shown outlives the canvas.
    Canvas(SDL_Window* window, SDL_Renderer* renderer, ShownSize& shown);

    // Starts a frame cleared to argb; alpha 0 clears to transparent.
    void begin(uint32_t argb);
    // Draws from now to the next begin show only inside the rectangle: present clears the rest
    // to the frame's colour again.
    void clip(int x, int y, int width, int height);
    // matrix a b c d tx ty maps texture pixel (u, v) to (a*u + c*v + tx, b*u + d*v + ty).
    // content: a stamp of the texture's pixels, new at every upload; opaque: every texel's alpha
    // is 0xFF; visible: the texels that show (empty: none does); texel: the colour of a 1 x 1 texture.
    void draw(const std::shared_ptr<SDL_Texture>& texture, uint64_t content, int width, int height,
              const double* matrix, double alpha, bool smoothing, bool opaque, const SDL_Rect& visible,
              std::optional<uint32_t> texel);
    void present();
    // The window's size or full-screen state changes: the next frame is presented whole.
    void invalidate() { stale_ = true; }
    // Shows the last presented frame again, when the window can be seen.
    void repaint();
    // Reads from the last presented frame (from the window itself where it holds that frame);
    // false when the rectangle is not inside it.
    bool read(int x, int y, int width, int height, uint32_t* out);

private:
    struct Draw {
        std::shared_ptr<SDL_Texture> texture;
        uint64_t content;
        int width, height;
        std::array<double, 6> matrix;
        Uint8 alpha;
        bool smoothing;
        bool opaque;                  // the texture, and alpha 255
        SDL_Rect source;              // the part of the texture drawn: the visible texels of a moved copy
        SDL_Rect bounds;              // window pixels it may touch, before clipping to the window
        std::optional<uint32_t> fill; // drawn as a rectangle of this colour (a one-texel texture, upright)
        bool sameAs(const Draw& other) const;
    };
    struct Frame {
        uint32_t clear = 0;
        std::vector<Draw> draws;
        std::optional<SDL_Rect> clip;
    };

    bool shown() const;
    // The drawable's shown size, w x h, which the renderer is then set to draw into.
    bool targetShown(int& w, int& h);
    void clear(uint32_t argb);
    void fill(const SDL_Rect& rect, uint32_t argb);
    // The rectangle in argb's colour with the given alpha, blended or written as it is.
    void fillRect(const SDL_FRect& rect, uint32_t argb, Uint8 alpha, bool blend);
    void drawOne(const Draw& d);
    void fillOne(const Draw& d);
    // Draws the frame into the current target, w x h pixels: whole, or only inside `area`.
    void replay(const Frame& frame, int w, int h, const SDL_Rect* area = nullptr);
    void replayOnScreen(const Frame& frame);
    void clearOutsideClip(const Frame& frame, int w, int h);
    // The rectangles where `after` may differ from `before` on a w x h target (none: the same
    // frame), or nothing when every pixel may differ.
    std::optional<std::vector<SDL_Rect>> changes(const Frame& before, const Frame& after, int w, int h) const;
    // Whether drawing only the changed rectangles of the frame shows it exactly, and costs less.
    bool drawsInParts(const Frame& frame, const std::vector<SDL_Rect>& rects, int w, int h) const;
    // Puts the drawn rectangles on screen; false when the window may not show them.
    bool showParts(const std::vector<SDL_Rect>& rects, int w, int h);
    // Puts the whole drawn frame on screen.
    void showWhole(int w, int h);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    ShownSize& shownSize_;
    bool software_ = false;
    SubBufferCopy subBuffer_;         // OpenGL on GLX with the MESA copy: the back buffer stays
    bool backHoldsPresented_ = false; // the back buffer holds the presented frame at backWidth_ x backHeight_
    int backWidth_ = 0, backHeight_ = 0;
    // The window may not show the presented frame, or its size changed: the next one is presented
    // whole, by a swap, where Mesa takes a new size.
    bool stale_ = true;

    Frame drawing_, presented_;
    TexturePtr white_;    // what fills are drawn with on OpenGL
    TexturePtr readBack_; // made on the first read, the drawable's size
    int readWidth_ = 0, readHeight_ = 0;
};

} // namespace native
