// Textures and drawing: the texture and render entry points, on the window's canvas.
#include "native/Guard.hpp"
#include "native/Texture.hpp"
#include "native/Window.hpp"

#include <algorithm>
#include <climits>
#include <vector>

using namespace native;

namespace {

bool allOpaque(const uint32_t* pixels, size_t count) {
    return std::all_of(pixels, pixels + count, [](uint32_t argb) { return argb >= 0xFF000000u; });
}

bool upload(lime_texture& texture, const uint32_t* pixels) {
    const size_t count = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
    texture.opaque = pixels && allOpaque(pixels, count);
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

LIME_EXPORT void lime_render_draw(lime_window* window, lime_texture* texture, const double* matrix, double alpha,
                                  int smoothing) {
    if (window && texture && texture->owner == window)
        window->canvas().draw(texture->texture, texture->width, texture->height, matrix, alpha, smoothing != 0,
                              texture->opaque);
}

LIME_EXPORT void lime_render_present(lime_window* window) {
    if (window) window->canvas().present();
}

LIME_EXPORT int lime_render_read_pixels(lime_window* window, int x, int y, int width, int height, uint32_t* out) {
    return window && window->canvas().read(x, y, width, height, out) ? 1 : 0;
}

} // extern "C"
