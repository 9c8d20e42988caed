// openfl.display.BitmapData: pixel data for bitmaps, 0xAARRGGBB with straight alpha, on a shared
// lime.graphics.Image. Pixel writes never reach an image that something else also holds (such
// as the asset cache's decoded picture): the data is copied first. dispose() drops the image;
// afterwards image() is null, width and height read 0 and pixel reads give 0.
#pragma once

#include "lime/graphics/Image.hpp"
#include "openfl/geom/Rectangle.hpp"
#include "runtime/Object.hpp"

#include <cstdint>
#include <memory>

namespace openfl::display {

class BitmapData : public runtime::Object {
public:
    // A picture of width × height filled with the colour; an opaque picture (transparent false)
    // keeps every pixel's alpha at 0xFF.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    // Shows a decoded picture; the image must hold pixel data.
    explicit BitmapData(lime::graphics::ImagePtr image, bool transparent = true);
    std::string className() const override { return "openfl.display.BitmapData"; }

    int width() const { return image_ ? image_->width() : 0; }
    int height() const { return image_ ? image_->height() : 0; }
    bool transparent() const { return transparent_; }
    geom::Rectangle rect() const {
        return {0, 0, static_cast<double>(width()), static_cast<double>(height())};
    }
    // Null once disposed.
    const lime::graphics::ImagePtr& image() const { return image_; }

    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int x, int y) const { return image_ ? image_->getPixel32(x, y) : 0; }
    // Sets the colour, keeping the pixel's alpha.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const geom::Rectangle& rect, uint32_t argb);

    void dispose() { image_.reset(); }

private:
    uint32_t stored(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }
    lime::graphics::Image* writable();

    lime::graphics::ImagePtr image_;
    bool transparent_;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

} // namespace openfl::display
