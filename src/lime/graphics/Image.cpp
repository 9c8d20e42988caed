#include "lime/graphics/Image.hpp"

#include "lime/system/NativeApi.hpp"

#include <algorithm>
#include <stdexcept>

namespace lime::graphics {

Image::Image(int width, int height, uint32_t fill) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

Image::Image(int width, int height, std::vector<uint32_t> pixels) {
    if (width <= 0 || height <= 0) return;
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("Image: pixel count does not match width × height");
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

Image::Image(const Image& other) : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    ++version_;
    return *this;
}

std::shared_ptr<Image> Image::fromBytes(const unsigned char* data, size_t size) {
    int w = 0, h = 0;
    uint32_t* decoded = nullptr;
    if (!data || size == 0 || !system::native().lime_image_decode(data, size, &w, &h, &decoded) || !decoded)
        return std::make_shared<Image>();
    // Copy out first so the native buffer is freed even if the allocation throws.
    std::unique_ptr<uint32_t, void (*)(uint32_t*)> owned(decoded, system::native().lime_image_free);
    if (w <= 0 || h <= 0) return std::make_shared<Image>();
    std::vector<uint32_t> pixels(owned.get(), owned.get() + static_cast<size_t>(w) * static_cast<size_t>(h));
    return std::make_shared<Image>(w, h, std::move(pixels));
}

uint32_t Image::getPixel32(int x, int y) const {
    return inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

void Image::setPixel32(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
    ++version_;
}

void Image::fillRect(int x, int y, int width, int height, uint32_t argb) {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + width, width_));
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + height, height_));
    if (left >= right || top >= bottom) return;
    for (int row = top; row < bottom; ++row) {
        auto start = pixels_.begin() + static_cast<ptrdiff_t>(row) * width_;
        std::fill(start + left, start + right, argb);
    }
    ++version_;
}

} // namespace lime::graphics
