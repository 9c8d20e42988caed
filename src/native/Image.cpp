// Pictures: JPEG and PNG through SDL_image, to 0xAARRGGBB straight-alpha pixels.
#include "native/api.h"

#include "native/Guard.hpp"
#include "native/JpegScan.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace native {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct RWClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWClose>;

// Only JPEG and PNG are pictures here; anything else is refused before a decoder sees it.
SurfacePtr load(const unsigned char* data, size_t size) {
    static const int loaders = IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    (void)loaders;
    RWPtr rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!rw) return nullptr;
    const char* type = IMG_isPNG(rw.get()) ? "PNG" : IMG_isJPG(rw.get()) ? "JPG" : nullptr;
    // libjpeg pads a cut-off stream with grey and calls it a warning: check the stream first.
    if (!type || (type[0] == 'J' && !jpegStreamComplete(data, size))) return nullptr;
    return SurfacePtr(IMG_LoadTyped_RW(rw.get(), 0, type));
}

// Copies the surface as ARGB8888 rows without padding into memory the caller frees with free().
uint32_t* toPixels(SDL_Surface* decoded) {
    const size_t count = static_cast<size_t>(decoded->w) * static_cast<size_t>(decoded->h);
    // Straight into the result where SDL can (JPEG's RGB, PNG's RGB and RGBA): no picture-sized
    // copy in between, which the start-up's peak memory would keep.
    if (!SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) && SDL_LockSurface(decoded) == 0) {
        auto* pixels = static_cast<uint32_t*>(std::malloc(count * 4));
        const bool converted = pixels && SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                                           decoded->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, decoded->w * 4) == 0;
        SDL_UnlockSurface(decoded);
        if (converted) return pixels;
        std::free(pixels);
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) return nullptr;
    const size_t rowBytes = static_cast<size_t>(argb->w) * 4;
    auto* pixels = static_cast<uint32_t*>(std::malloc(rowBytes * static_cast<size_t>(argb->h)));
    for (int y = 0; pixels && y < argb->h; ++y)
        std::memcpy(reinterpret_cast<unsigned char*>(pixels) + rowBytes * static_cast<size_t>(y),
                    static_cast<const unsigned char*>(argb->pixels) + static_cast<size_t>(argb->pitch) * static_cast<size_t>(y),
                    rowBytes);
    SDL_UnlockSurface(argb.get());
    return pixels;
}

} // namespace
} // namespace native

extern "C" {

LIME_EXPORT int lime_image_decode(const unsigned char* data, size_t size, int* width, int* height, uint32_t** pixels) {
    return native::guarded(0, [&] {
        if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !width || !height || !pixels) return 0;
        native::SurfacePtr decoded = native::load(data, size);
        if (!decoded || decoded->w <= 0 || decoded->h <= 0) return 0;
        uint32_t* out = native::toPixels(decoded.get());
        if (!out) return 0;
        *width = decoded->w;
        *height = decoded->h;
        *pixels = out;
        return 1;
    });
}

LIME_EXPORT void lime_image_free(uint32_t* pixels) {
    std::free(pixels);
}

} // extern "C"
