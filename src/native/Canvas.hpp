// A window's frame buffers: every frame is drawn into a target texture the size of the window's
// drawable, which present copies to the window. Two targets take turns, so the last presented
// frame stays readable while the next one is drawn. Coordinates are drawable pixels.
// Transforms without skew (translation, scale, rotation, mirroring) are drawn as rotated copies,
// which SDL samples exactly on every renderer; only skewed ones go through triangle geometry,
// which SDL's software renderer (2.26) samples up to a texel off.
#pragma once

#include "native/SdlHandles.hpp"

#include <cstdint>
#include <optional>

namespace native {

class Canvas final {
public:
    explicit Canvas(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Matches the targets to the drawable's size; both start cleared to argb. False on failure.
    bool fit(uint32_t argb);
    // Starts a frame cleared to argb; alpha 0 clears to transparent. Removes the clip.
    void begin(uint32_t argb);
    // Draws from now to the next begin show only inside the rectangle: present clears the rest
    // to the frame's colour again.
    void clip(int x, int y, int width, int height);
    // matrix a b c d tx ty maps texture pixel (u, v) to (a*u + c*v + tx, b*u + d*v + ty).
    void draw(SDL_Texture* texture, int width, int height, const double* matrix, double alpha, bool smoothing);
    void present();
    // Reads from the last presented frame; false when the rectangle is not inside it.
    bool read(int x, int y, int width, int height, uint32_t* out);

private:
    bool targeting();
    void clearOutsideClip();

    void clear(SDL_Texture* target, uint32_t argb);

    SDL_Renderer* renderer_;
    TexturePtr back_;  // being drawn
    TexturePtr front_; // last presented
    int width_ = 0, height_ = 0;
    uint32_t frameClear_ = 0;      // the colour the frame began with
    std::optional<SDL_Rect> clip_; // until the next begin
};

} // namespace native
