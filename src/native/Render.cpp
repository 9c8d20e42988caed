// Textures and drawing: the texture and render entry points, on the window's canvas.
#include "native/Guard.hpp"
#include "native/Texture.hpp"
#include "native/Window.hpp"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

using namespace native;

namespace {

bool allOpaque(const uint32_t* pixels, size_t count) {
    return std::all_of(pixels, pixels + count, [](uint32_t argb) { return argb >= 0xFF000000u; });
}

SDL_Rect visibleTexels(const uint32_t* pixels, int width, int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        const auto shows = [](uint32_t argb) { return argb >= 0x01000000u; };
        const uint32_t* first = std::find_if(row, row + width, shows);
        if (first == row + width) continue;
        const uint32_t* last = std::find_if(std::make_reverse_iterator(row + width), std::make_reverse_iterator(row), shows).base() - 1;
        left = std::min(left, static_cast<int>(first - row));
        right = std::max(right, static_cast<int>(last - row));
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {0, 0, 0, 0};
    // The margin keeps what a filtered draw blends in from the edge.
    left = std::max(left - 1, 0), top = std::max(top - 1, 0);
    right = std::min(right + 1, width - 1), bottom = std::min(bottom + 1, height - 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

bool upload(lime_texture& texture, const uint32_t* pixels) {
    static uint64_t lastContent = 0;
    texture.content = ++lastContent;
    const size_t count = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
    texture.opaque = pixels && allOpaque(pixels, count);
    texture.visible = pixels ? visibleTexels(pixels, texture.width, texture.height) : SDL_Rect{0, 0, 0, 0};
    texture.texel.reset();
    if (count == 1) texture.texel = pixels ? pixels[0] : 0u;
    if (pixels) return SDL_UpdateTexture(texture.texture.get(), nullptr, pixels, texture.width * 4) == 0;
    const std::vector<uint32_t> transparent(count, 0);
    return SDL_UpdateTexture(texture.texture.get(), nullptr, transparent.data(), texture.width * 4) == 0;
}

std::unique_ptr<lime_texture> makeTexture(lime_window* window, int width, int height, const uint32_t* pixels) {
    if (!window || width <= 0 || height <= 0 || width > INT_MAX / 4) return nullptr;
    TexturePtr texture(SDL_CreateTexture(window->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture || SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND) != 0) return nullptr;
    auto made = std::make_unique<lime_texture>(window, std::move(texture), width, height);
    if (!upload(*made, pixels)) return nullptr;
    window->adopt(made.get());
    return made;
}

} // namespace

extern "C" {

LIME_EXPORT lime_texture* lime_texture_create(lime_window* window, int width, int height, const uint32_t* pixels) {
    return guarded<lime_texture*>(nullptr, [&] { return makeTexture(window, width, height, pixels).release(); });
}

LIME_EXPORT void lime_texture_update(lime_texture* texture, const uint32_t* pixels) {
    if (texture && texture->texture && pixels) upload(*texture, pixels);
}

LIME_EXPORT void lime_texture_destroy(lime_texture* texture) {
    std::unique_ptr<lime_texture> owned(texture);
    if (owned && owned->owner) owned->owner->forget(owned.get());
}

LIME_EXPORT void lime_render_begin(lime_window* window, uint32_t argb) {
    guarded([&] {
        if (window) window->canvas().begin(argb);
    });
}

LIME_EXPORT void lime_render_clip(lime_window* window, int x, int y, int width, int height) {
    if (window) window->canvas().clip(x, y, width, height);
}

LIME_EXPORT void lime_render_draw(lime_window* window, lime_texture* texture, const double* matrix, double alpha,
                                  int smoothing) {
    if (window && texture && texture->owner == window)
        window->canvas().draw(texture->texture, texture->content, texture->width, texture->height, matrix, alpha,
                              smoothing != 0, texture->opaque, texture->visible, texture->texel);
}

LIME_EXPORT void lime_render_present(lime_window* window) {
    if (window) window->canvas().present();
}

LIME_EXPORT int lime_render_read_pixels(lime_window* window, int x, int y, int width, int height, uint32_t* out) {
    return window && window->canvas().read(x, y, width, height, out) ? 1 : 0;
}

} // extern "C"
