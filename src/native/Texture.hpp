// A picture uploaded to a window's renderer (struct lime_texture of the C ABI): ARGB8888 with
// straight alpha, blended "over". When its window closes first, the texture is left empty and
// every call on it does nothing. The SDL texture is shared with the canvas while a kept frame
// shows it.
#pragma once

#include "native/SdlHandles.hpp"
#include "native/api.h"

#include <cstdint>
#include <memory>
#include <optional>

struct lime_texture final {
    lime_texture(lime_window* owner, native::TexturePtr texture, int width, int height)
        : owner(owner), texture(std::move(texture)), width(width), height(height) {}
    lime_texture(const lime_texture&) = delete;
    lime_texture& operator=(const lime_texture&) = delete;

    // Called by the closing window: the renderer that made the texture is going away.
    void detach() {
        texture.reset();
        owner = nullptr;
    }

    lime_window* owner;
    std::shared_ptr<SDL_Texture> texture;
    const int width, height;
    bool opaque = false;  // every pixel's alpha is 0xFF (as last uploaded)
    uint64_t content = 0; // stamp of the pixels last uploaded, unique across textures
    // The texels that are not wholly transparent, with one texel around them (as last uploaded);
    // empty when all are.
    SDL_Rect visible{0, 0, 0, 0};
    std::optional<uint32_t> texel; // the one texel of a 1 x 1 texture (as last uploaded)
};
