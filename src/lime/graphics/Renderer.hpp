// Renderer: one window's drawing through the native module, and the one place that turns a
// picture into a texture. It keeps one texture per image it has drawn, re-uploads it when the
// image's version changes (an upload that fails leaves the texture as it was and is tried again
// at the image's next draw), and destroys it once the image is gone (checked at each present) or
// when the renderer is destroyed. A picture held as one colour and drawn upright (unturned,
// unskewed) is drawn as one texel of its colour stretched over it, which the native module fills
// as a rectangle: no picture-sized texture. A picture still held as its file is decoded by the
// native module straight into its texture: no picture-sized pixels. Once a texture holds an
// image, the pixels that the image can make again are let go.
//
// Frame: begin(clear colour), optionally clip, any number of drawImage calls, present(). The
// native module keeps the frame last presented and compares each new one with it: it shows only
// what changed, and nothing when nothing did. The native module must stay installed, and the
// window open, while the renderer lives. Main thread only.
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
