// RenderSession: what the display list draws one window's frame with. It hands each picture to
// the media layer's renderer (lime::graphics::Renderer), which makes and keeps its texture; the
// native module compares the frame with the one it shows and shows only what changed. The
// native module must stay installed, and the window open, while the session lives. Main thread
// only.
//
// Frame: begin(clear colour), optionally clip, any number of drawImage calls, end().
#pragma once

#include "lime/graphics/Image.hpp"
#include "lime/graphics/Renderer.hpp"
#include "openfl/geom/Matrix.hpp"

#include <cstdint>

namespace openfl::display {

class RenderSession {
public:
    explicit RenderSession(lime_window* window);
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    lime_window* window() const { return renderer_.window(); }

    // Clears to 0xAARRGGBB (alpha 0 for a transparent stage).
    void begin(uint32_t clearArgb) { renderer_.begin(clearArgb); }
    // The frame's draws show only inside the rectangle (window pixels).
    void clip(int x, int y, int width, int height) { renderer_.clip(x, y, width, height); }
    // Draws the image's pixel (u, v) at world(u, v), window pixels, with alpha clamped to 0..1.
    // Images without pixel data and alphas of 0 or below draw nothing.
    void drawImage(const lime::graphics::Image& image, const geom::Matrix& world, double alpha,
                   bool smoothing) {
        renderer_.drawImage(image, {world.a, world.b, world.c, world.d, world.tx, world.ty}, alpha,
                            smoothing);
    }
    // Presents the frame, then drops the textures of images that are gone.
    void end() { renderer_.present(); }

    int textureCount() const { return renderer_.textureCount(); }

private:
    lime::graphics::Renderer renderer_;
};

} // namespace openfl::display
