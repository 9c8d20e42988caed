// lime.graphics.Renderer: one window's drawing through the native module, owned by its
// lime::ui::Window, and the one place that turns a picture into a texture: one per image drawn,
// re-uploaded when the image changes (an upload that fails leaves the texture as it was and is
// tried again at the image's next draw), destroyed once the image is gone or with the renderer
// (see docs/design-notes.md). Frame: begin, optionally clip, drawImage calls, present. Main
// thread only; the native module must stay installed, and the window open, while it lives.
#pragma once

#include "lime/graphics/Image.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

struct lime_window;  // the native module's window, opaque here
struct lime_texture; // the native module's texture, opaque here

namespace lime::graphics {

class Renderer final {
public:
    explicit Renderer(lime_window* window);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    lime_window* window() const { return window_; }

    // Clears to 0xAARRGGBB (alpha 0 for a transparent stage).
    void begin(uint32_t clearArgb);
    // The frame's draws show only inside the rectangle (window pixels).
    void clip(int x, int y, int width, int height);
    // Draws the image's pixel (u, v) at (a*u + c*v + tx, b*u + d*v + ty), window pixels, for
    // world = a b c d tx ty, with alpha clamped to 0..1. Images without pixel data and alphas of
    // 0 or below draw nothing.
    void drawImage(const Image& image, const std::array<double, 6>& world, double alpha, bool smoothing);
    // Presents the frame, then drops the textures of images that are gone.
    void present();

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
        int width = 0, height = 0;
    };
    // The image's texture, or with a colour the one texel of it that stands for the image.
    Entry& textureFor(const Image& image, const std::optional<uint32_t>& colour);
    lime_texture* create(const Image& image, const std::optional<uint32_t>& colour) const;
    void dropDeadTextures();

    lime_window* window_;
    std::unordered_map<const Image*, Entry> textures_;
    std::unordered_map<const Image*, Entry> colourTextures_; // one texel each
};

} // namespace lime::graphics
