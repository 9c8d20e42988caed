// RenderSession: draws one window's frame through the native module. It keeps one texture per
// image it has drawn, re-uploads it when the image's version changes, and destroys it once the
// image is gone (checked at the end of each frame) or when the session is destroyed. A picture
// held as one colour and drawn upright (unturned, unskewed) is drawn as one texel of its colour
// stretched over it, which the native module fills as a rectangle: no picture-sized texture. A
// picture still held as its file is decoded by the native module straight into its texture: no
// picture-sized pixels. The native module must stay installed, and the window open, while the
// session lives. Main thread only.
//
// Frame: begin(clear colour), optionally clip, any number of drawImage calls, end(). The draws are collected and
// sent at end(), and only when the frame differs from the one last presented: a window whose
// stage did not change is not drawn again (the native module keeps what it shows on screen
// itself, through exposure and resizing).
#pragma once

#include "lime/graphics/Image.hpp"
#include "native/api.h"
#include "openfl/geom/Matrix.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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
    // Draws and presents the frame unless it is the one presented last, then drops the textures
    // of images that are gone.
    void end();

    int textureCount() const { return static_cast<int>(textures_.size() + colourTextures_.size()); }

  private:
    struct TextureDeleter {
        void operator()(lime_texture* texture) const;
    };
    using TexturePtr = std::unique_ptr<lime_texture, TextureDeleter>;
    struct Entry {
        std::weak_ptr<const void> lifetime;
        TexturePtr texture;
        uint64_t version = 0;
        uint64_t content = 0; // the session's stamp of the pixels last uploaded
        int width = 0, height = 0;
    };
    // One draw as sent; `content` tells pictures apart, so equal draws show equal pixels.
    struct Draw {
        lime_texture* texture;
        uint64_t content;
        std::array<double, 6> matrix;
        double alpha;
        bool smoothing;
        bool operator==(const Draw& other) const {
            return content == other.content && matrix == other.matrix && alpha == other.alpha &&
                   smoothing == other.smoothing;
        }
    };
    struct Frame {
        uint32_t clear = 0;
        std::vector<Draw> draws;
        std::optional<std::array<int, 4>> clip; // x, y, width, height
        bool operator==(const Frame&) const = default;
    };
    // The image's texture, or with a colour the one texel of it that stands for the image.
    Entry& textureFor(const lime::graphics::Image& image, const std::optional<uint32_t>& colour);
    void send(const Frame& frame);
    void dropDeadTextures();

    lime_window* window_;
    std::unordered_map<const lime::graphics::Image*, Entry> textures_;
    std::unordered_map<const lime::graphics::Image*, Entry> colourTextures_; // one texel each
    uint64_t lastContent_ = 0;
    Frame collecting_, presented_;
    bool anyPresented_ = false;
};

} // namespace openfl::display
