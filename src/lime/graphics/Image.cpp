/*
 * Holds a picture as a single fill colour, as encoded file bytes, or as an explicit ARGB pixel
 * vector, and turns the first two into pixels only when they are read. makePixels builds the
 * vector lazily from fill_ or by decoding encoded_, and releasePixels drops it again when it can
 * be rebuilt. Every write goes through ownPixels, which makes the pixels and forgets the colour
 * and file. The write then bumps version_, so textures keyed on the image upload again.
 */
#include "lime/graphics/Image.hpp"

#include "lime/system/NativeApi.hpp"

#include <algorithm>
#include <stdexcept>

namespace lime::graphics {

Image::Image(int width, int height, uint32_t fill) {
    // A size of zero or less leaves width and height at 0 with no fill, the image without pixel
    // data.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    fill_ = fill;
}

Image::Image(int width, int height, std::vector<uint32_t> pixels) {
    if (width <= 0 || height <= 0) return;
    // The sizes are multiplied as size_t, so a product such as 70000 × 70000 does not overflow
    // int.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("Image: pixel count does not match width × height");
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

// version_ and lifetime_ are not copied: the copy starts at version 1 with a fresh lifetime token,
// so caches see it as a new image.
Image::Image(const Image& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    fill_ = other.fill_;
    encoded_ = other.encoded_;
}

Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    fill_ = other.fill_;
    encoded_ = other.encoded_;
    // Assignment keeps this image's identity and bumps version_ instead, so its textures are
    // updated rather than replaced.
    ++version_;
    return *this;
}

std::shared_ptr<Image> Image::fromBytes(const unsigned char* data, size_t size) {
    if (!data || size == 0) return std::make_shared<Image>();
    return fromBytes(std::string(reinterpret_cast<const char*>(data), size));
}

std::shared_ptr<Image> Image::fromBytes(std::string bytes) {
    // Only checked and measured here; the pixels are decoded when first read.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int w = 0, h = 0;
    // A failed check or a size of zero or less gives an empty image rather than null.
    if (bytes.empty() || !system::native().lime_image_check(data, bytes.size(), &w, &h) || w <= 0 || h <= 0)
        return std::make_shared<Image>();
    auto image = std::make_shared<Image>();
    image->width_ = w;
    image->height_ = h;
    image->encoded_ = std::make_shared<const std::string>(std::move(bytes));
    return image;
}

void Image::makePixels() const {
    // An image built from explicit pixels never reaches the branches below, because its pixels_ is
    // already non-empty.
    if (!pixels_.empty() || width_ <= 0) return;
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (fill_) {
        pixels_.assign(count, *fill_);
    } else if (encoded_) {
        pixels_.resize(count);
        // The same bytes passed the check; should the decoder now refuse them, the picture is clear.
        if (!system::native().lime_image_decode_into(reinterpret_cast<const unsigned char*>(encoded_->data()),
                                                     encoded_->size(), width_, height_, pixels_.data()))
            std::fill(pixels_.begin(), pixels_.end(), 0);
    }
}

const std::vector<uint32_t>& Image::pixels() const {
    makePixels();
    return pixels_;
}

void Image::releasePixels() const {
    // Directly written pixels are the only copy and are kept. Swapping with an empty vector frees
    // the capacity, which clear() would not.
    if (fill_ || encoded_) std::vector<uint32_t>().swap(pixels_);
}

std::optional<uint32_t> Image::colour() const { return fill_; }

// Null once the pixels have been made, so a renderer uploads those pixels rather than decoding the
// file again.
std::shared_ptr<const std::string> Image::encoded() const { return pixels_.empty() ? encoded_ : nullptr; }

void Image::ownPixels() {
    makePixels();
    fill_.reset();
    encoded_.reset();
}

uint32_t Image::getPixel32(int x, int y) const {
    if (!inside(x, y)) return 0;
    // A one-colour image answers from fill_ without making the pixels.
    if (fill_) return *fill_;
    // Row-major indexing: (3, 2) in a 10-wide image reads element 23.
    return pixels()[static_cast<size_t>(y) * width_ + x];
}

void Image::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    ownPixels();
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
    ++version_;
}

// y is not range-checked here. The version moves on before the caller writes, because the write
// happens after this returns.
uint32_t* Image::row(int y) {
    ownPixels();
    ++version_;
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
}

void Image::fillRect(int x, int y, int width, int height, uint32_t argb) {
    const int left = std::max(x, 0), top = std::max(y, 0);
    // Computed in 64 bits so x + width cannot overflow before clamping. Example: x = -5 and width
    // = 20 on a 10-wide image fill columns 0 to 9.
    const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + width, width_));
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + height, height_));
    if (left >= right || top >= bottom) return;
    if (left == 0 && top == 0 && right == width_ && bottom == height_) {
        // The whole picture: one colour again, with nothing to make.
        std::vector<uint32_t>().swap(pixels_);
        encoded_.reset();
        fill_ = argb;
    } else {
        ownPixels();
        for (int row = top; row < bottom; ++row) {
            auto start = pixels_.begin() + static_cast<ptrdiff_t>(row) * width_;
            std::fill(start + left, start + right, argb);
        }
    }
    ++version_;
}

} // namespace lime::graphics
