// Pictures: JPEG through libjpeg-turbo and PNG through libpng, decoded straight into the
// 0xAARRGGBB straight-alpha result (no picture-sized copy in between: start-up's peak memory
// would keep it).
#include "native/api.h"

#include "native/Guard.hpp"
#include "native/JpegScan.hpp"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace native {
namespace {

// Both libraries report errors through a callback that must not return; it jumps back to the
// setjmp in read*(), which keeps everything it must release in an object of its caller, whose
// destructor the jump does not skip.

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Sides beyond what a texture can be, or more than 64 Mi pixels (256 MiB), are refused before
// anything is allocated, so a small hostile header cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
// libjpeg's own working memory (a progressive picture keeps all its coefficients).
constexpr long kMaxJpegMemory = 512L << 20;

struct FreePixels {
    void operator()(uint32_t* pixels) const { std::free(pixels); }
};

// The result; malloc'ed because lime_image_free frees it.
struct Picture {
    uint32_t width = 0, height = 0;
    std::unique_ptr<uint32_t[], FreePixels> pixels;
};

bool allocate(Picture& picture, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || uint64_t{width} * height > kMaxPixels) return false;
    picture.pixels.reset(static_cast<uint32_t*>(std::malloc(size_t{width} * height * 4)));
    picture.width = width;
    picture.height = height;
    return picture.pixels != nullptr;
}

unsigned char* row(const Picture& picture, size_t y) {
    return reinterpret_cast<unsigned char*>(picture.pixels.get() + y * picture.width);
}

// --- JPEG

struct JpegError {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegError error{};
    Picture picture;
    JpegDecode() {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jpegFail;
        error.manager.output_message = jpegQuiet;
    }
    ~JpegDecode() { jpeg_destroy_decompress(&info); }
    JpegDecode(const JpegDecode&) = delete;
    JpegDecode& operator=(const JpegDecode&) = delete;
};

// Four bytes C, M, Y, K per pixel to 0xAARRGGBB in place. Adobe's files (most CMYK JPEGs) store
// the inks inverted.
void cmykToArgb(const Picture& picture, bool inverted) {
    unsigned char* p = row(picture, 0);
    const size_t count = size_t{picture.width} * picture.height;
    for (size_t i = 0; i < count; ++i, p += 4) {
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        const uint32_t argb = 0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
        std::memcpy(p, &argb, 4);
    }
}

bool readJpeg(JpegDecode& d, const unsigned char* data, size_t size) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    if (!allocate(d.picture, d.info.image_width, d.info.image_height)) return false;
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != d.picture.width || d.info.output_height != d.picture.height || d.info.output_components != 4)
        return false;
    constexpr JDIMENSION kRowsPerRead = 16;
    JSAMPROW rows[kRowsPerRead];
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min(kRowsPerRead, d.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = row(d.picture, first + i);
        if (jpeg_read_scanlines(&d.info, rows, count) == 0) return false;
    }
    if (cmyk) cmykToArgb(d.picture, d.info.saw_Adobe_marker);
    jpeg_finish_decompress(&d.info);
    return true;
}

// --- PNG

struct PngSource {
    const unsigned char* data;
    size_t size, offset;
};

void pngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) png_error(png, "cut off");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngQuiet(png_structp, png_const_charp) {}

struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    Picture picture;
    PngDecode(const unsigned char* data, size_t size) : source{data, size, 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
        if (png) info = png_create_info_struct(png);
    }
    ~PngDecode() { png_destroy_read_struct(&png, &info, nullptr); }
    PngDecode(const PngDecode&) = delete;
    PngDecode& operator=(const PngDecode&) = delete;
};

bool readPng(PngDecode& d) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d.source, pngRead);
    png_set_user_limits(d.png, kMaxSide, kMaxSide);
    png_read_info(d.png, d.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(d.png, d.info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // Every kind to 8-bit RGBA: palette and grey expanded, tRNS to alpha, a full alpha added.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(d.png);
    if (kLittleEndian) {
        png_set_bgr(d.png);
        png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(d.png);
        png_set_filler(d.png, 0xFF, PNG_FILLER_BEFORE);
    }
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t{width} * 4 || !allocate(d.picture, width, height)) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) png_read_row(d.png, row(d.picture, y), nullptr);
    return true;
}

// --- the entry

bool isPng(const unsigned char* data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}
bool isJpeg(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool handOver(bool read, Picture& from, Picture& to) {
    if (read) to = std::move(from);
    return read;
}

// Only JPEG and PNG are pictures here; anything else is refused before a decoder sees it.
bool decode(const unsigned char* data, size_t size, Picture& picture) {
    if (isPng(data, size)) {
        PngDecode d(data, size);
        return handOver(d.info && readPng(d), d.picture, picture);
    }
    // libjpeg pads a cut-off stream with grey and calls it a warning: check the stream first.
    if (isJpeg(data, size) && jpegStreamComplete(data, size)) {
        JpegDecode d;
        return handOver(readJpeg(d, data, size), d.picture, picture);
    }
    return false;
}

} // namespace
} // namespace native

extern "C" {

LIME_EXPORT int lime_image_decode(const unsigned char* data, size_t size, int* width, int* height, uint32_t** pixels) {
    return native::guarded(0, [&] {
        if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !width || !height || !pixels) return 0;
        native::Picture picture;
        if (!native::decode(data, size, picture)) return 0;
        *width = static_cast<int>(picture.width);
        *height = static_cast<int>(picture.height);
        *pixels = picture.pixels.release();
        return 1;
    });
}

LIME_EXPORT void lime_image_free(uint32_t* pixels) {
    std::free(pixels);
}

} // extern "C"
