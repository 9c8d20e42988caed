// Pictures: JPEG through libjpeg-turbo and PNG through libpng, decoded straight into the
// caller's 0xAARRGGBB straight-alpha pixels (no picture-sized copy in between: start-up's peak
// memory would keep it), or band by band for a texture. A check runs the same reader with every
// row going to one small buffer.
#include "native/api.h"

#include "native/Entries.hpp"
#include "native/Image.hpp"
#include "native/JpegScan.hpp"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Where the decoded rows go: into the caller's picture of a known size; into a band of rows that
// is handed on each time it fills; or, for a check, all into one reused row, so that a check never
// holds a picture-sized buffer.
class Rows {
public:
    Rows() = default; // a check
    Rows(uint32_t* out, uint32_t width, uint32_t height) : out_(out), width_(width), height_(height) {}
    Rows(uint32_t width, uint32_t height, const PictureBand& band)
        : width_(width), height_(height), band_(&band), bandRows_(kBandRows) {}

    // The picture's full size, once known: within the bounds, and the size asked for.
    bool begin(uint32_t width, uint32_t height) {
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
            uint64_t{width} * height > kMaxPixels)
            return false;
        if (!isCheck()) return width == width_ && height == height_;
        width_ = width;
        height_ = height;
        return true;
    }
    bool isCheck() const { return !out_ && !band_; }
    // For a decoder that goes over the picture more than once: every row stays where it is until
    // the last row is decoded.
    void keepAllRows() { bandRows_ = height_; }
    // Before the first row: a check's row holds `bytes` (a scaled-down JPEG row is shorter than the
    // picture's); a band holds its rows.
    void reserve(size_t bytes) {
        if (isCheck())
            row_.resize(bytes);
        else if (band_)
            buffer_.resize(size_t{std::min(bandRows_, height_)} * width_);
    }
    unsigned char* row(uint32_t y) {
        if (out_) return reinterpret_cast<unsigned char*>(out_ + size_t{y} * width_);
        if (band_) return reinterpret_cast<unsigned char*>(buffer_.data() + size_t{y % bandRows_} * width_);
        return row_.data();
    }
    // How many rows from y on lie one after the other in memory.
    uint32_t runFrom(uint32_t y) const {
        if (out_) return height_ - y;
        if (band_) return std::min(bandRows_ - y % bandRows_, height_ - y);
        return 1;
    }
    // Every row above `end` is decoded: a band that is full, or the picture's last, is handed on.
    void decodedUpTo(uint32_t end) {
        if (!band_ || end <= handed_ || (end % bandRows_ != 0 && end != height_)) return;
        (*band_)(buffer_.data(), handed_, end - handed_);
        handed_ = end;
    }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

private:
    uint32_t* out_ = nullptr;
    uint32_t width_ = 0, height_ = 0;
    std::vector<unsigned char> row_;
    const PictureBand* band_ = nullptr;
    uint32_t bandRows_ = 0, handed_ = 0;
    std::vector<uint32_t> buffer_;
};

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
void cmykToArgb(unsigned char* p, size_t count, bool inverted) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        const uint32_t argb =
            0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
        std::memcpy(p, &argb, 4);
    }
}

bool readJpeg(JpegDecode& d, const unsigned char* data, size_t size, Rows& rows) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    if (!rows.begin(d.info.image_width, d.info.image_height)) return false;
    if (rows.isCheck()) {
        // A check: the entropy decoding still covers the whole stream, but each block gives one
        // pixel, the cheapest way.
        d.info.scale_num = 1;
        d.info.scale_denom = 8;
        d.info.do_fancy_upsampling = FALSE;
        d.info.dct_method = JDCT_IFAST;
    }
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 4 ||
        (!rows.isCheck() && (d.info.output_width != rows.width() || d.info.output_height != rows.height())))
        return false;
    rows.reserve(size_t{d.info.output_width} * 4);
    constexpr JDIMENSION kRowsPerRead = 16;
    JSAMPROW batch[kRowsPerRead];
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min(kRowsPerRead, rows.runFrom(first));
        for (JDIMENSION i = 0; i < count; ++i) batch[i] = rows.row(first + i);
        if (jpeg_read_scanlines(&d.info, batch, count) == 0) return false;
        if (cmyk && !rows.isCheck())
            for (JDIMENSION y = first; y < d.info.output_scanline; ++y)
                cmykToArgb(rows.row(y), rows.width(), d.info.saw_Adobe_marker);
        rows.decodedUpTo(d.info.output_scanline);
    }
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

[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    PngDecode(const unsigned char* data, size_t size) : source{data, size, 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
        if (png) info = png_create_info_struct(png);
    }
    ~PngDecode() { png_destroy_read_struct(&png, &info, nullptr); }
    PngDecode(const PngDecode&) = delete;
    PngDecode& operator=(const PngDecode&) = delete;
};

bool readPng(PngDecode& d, Rows& rows) {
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
    if (png_get_rowbytes(d.png, d.info) != size_t{width} * 4 || !rows.begin(width, height)) return false;
    // Each pass adds to the rows the earlier ones left. A check reads every pass into its one row:
    // the rows it combines are then junk, which is fine.
    if (passes > 1) rows.keepAllRows();
    rows.reserve(size_t{width} * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(d.png, rows.row(y), nullptr);
            if (pass == passes - 1) rows.decodedUpTo(y + 1);
        }
    return true;
}

// --- the entry

bool isPng(const unsigned char* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }
bool isJpeg(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Only JPEG and PNG are pictures here; anything else is refused before a decoder sees it.
bool decode(const unsigned char* data, size_t size, Rows& rows) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
    if (isPng(data, size)) {
        PngDecode d(data, size);
        return d.info && readPng(d, rows);
    }
    // libjpeg pads a cut-off stream with grey and calls it a warning: check the stream first.
    if (isJpeg(data, size) && jpegStreamComplete(data, size)) {
        JpegDecode d;
        return readJpeg(d, data, size, rows);
    }
    return false;
}

} // namespace

bool decodeInBands(const unsigned char* data, size_t size, uint32_t width, uint32_t height,
                   const PictureBand& band) {
    Rows rows(width, height, band);
    return decode(data, size, rows);
}

} // namespace native

namespace native::entry {

int lime_image_check(const unsigned char* data, size_t size, int* width, int* height) {
    Rows rows;
    if (!width || !height || !decode(data, size, rows)) return 0;
    *width = static_cast<int>(rows.width());
    *height = static_cast<int>(rows.height());
    return 1;
}

int lime_image_decode_into(const unsigned char* data, size_t size, int width, int height, uint32_t* out) {
    if (!out || width <= 0 || height <= 0) return 0;
    Rows rows(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    return decode(data, size, rows) ? 1 : 0;
}

} // namespace native::entry
