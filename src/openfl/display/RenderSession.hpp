// RenderSession: draws one window's frame through the native module. It keeps one texture per
// image it has drawn, re-uploads it when the image's version changes, and destroys it once the
// image is gone (checked at the end of each frame) or when the session is destroyed. The native
// module must stay installed, and the window open, while the session lives. Main thread only.
//
// Frame: begin(clear colour), optionally clip, any number of drawImage calls, end() (presents).
#pragma once

#include "lime/graphics/Image.hpp"
#include "native/api.h"
#include "openfl/geom/Matrix.hpp"

#include <memory>
#include <unordered_map>

namespace openfl::display {

class RenderSession {
  public:
    explicit RenderSession(lime_window* window);
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;
    ~RenderSession();

    lime_window* window() const { return window_; }

    // Clears to 0xAARRGGBB (alpha 0 for a transparent stage).
    void begin(uint32_t clearArgb);
    // The frame's draws show only inside the rectangle (window pixels).
    void clip(int x, int y, int width, int height);
    // Draws the image's pixel (u, v) at world(u, v), window pixels, with alpha clamped to 0..1.
    // Images without pixel data and alphas of 0 or below draw nothing.
    void drawImage(const lime::graphics::Image& image, const geom::Matrix& world, double alpha,
                   bool smoothing);
    // Presents the frame and drops the textures of images that are gone.
    void end();

    int textureCount() const { return static_cast<int>(textures_.size()); }

  private:
    struct TextureDeleter {
        void operator()(lime_texture* texture) const;
    };
    using TexturePtr = std::unique_ptr<lime_texture, TextureDeleter>;
    struct Entry {
        std::weak_ptr<const void> lifetime;
        TexturePtr texture;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    lime_texture* textureFor(const lime::graphics::Image& image);
    void dropDeadTextures();

    lime_window* window_;
    std::unordered_map<const lime::graphics::Image*, Entry> textures_;
};

} // namespace openfl::display
