// A window's drawing. A frame's draws are collected and, at present, drawn straight into the
// window's back buffer: what an opaque picture covers whole is not drawn under it, opaque
// pictures are copied without blending, and a picture's wholly transparent margins are not
// drawn. The frame last presented is kept, with its textures, so
// that the canvas can show it again by itself (when the window is exposed, restored or resized)
// and read it back, without the program drawing it again. A hidden or minimised window is not
// drawn into: its frames are only kept. Coordinates are drawable pixels.
// Transforms without skew (translation, scale, rotation, mirroring) are drawn as rotated copies,
// which SDL samples exactly on every renderer; only skewed ones go through triangle geometry,
// which SDL's software renderer (2.26) samples up to a texel off.
#pragma once

#include "native/SdlHandles.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace native {

class Canvas final {
public:
    Canvas(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    // Starts a frame cleared to argb; alpha 0 clears to transparent.
    void begin(uint32_t argb);
    // Draws from now to the next begin show only inside the rectangle: present clears the rest
    // to the frame's colour again.
    void clip(int x, int y, int width, int height);
    // matrix a b c d tx ty maps texture pixel (u, v) to (a*u + c*v + tx, b*u + d*v + ty).
    // opaque: every texel's alpha is 0xFF; visible: the texels that show (empty: none does).
    void draw(const std::shared_ptr<SDL_Texture>& texture, int width, int height, const double* matrix, double alpha,
              bool smoothing, bool opaque, const SDL_Rect& visible);
    void present();
    // Shows the last presented frame again, when the window can be seen.
    void repaint();
    // Reads from the last presented frame; false when the rectangle is not inside it.
    bool read(int x, int y, int width, int height, uint32_t* out);

private:
    struct Draw {
        std::shared_ptr<SDL_Texture> texture;
        int width, height;
        std::array<double, 6> matrix;
        Uint8 alpha;
        bool smoothing;
        bool opaque; // the texture, and alpha 255
        SDL_Rect source; // the part of the texture drawn: the visible texels of a moved copy
    };
    struct Frame {
        uint32_t clear = 0;
        std::vector<Draw> draws;
        std::optional<SDL_Rect> clip;
    };

    bool shown() const;
    void clear(uint32_t argb);
    void drawOne(const Draw& d);
    // Draws the frame into the current target, w x h pixels.
    void replay(const Frame& frame, int w, int h);
    void replayOnScreen(const Frame& frame);
    void clearOutsideClip(const Frame& frame, int w, int h);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Frame drawing_, presented_;
    TexturePtr readBack_;       // made on the first read, the drawable's size
    int readWidth_ = 0, readHeight_ = 0;
};

} // namespace native
