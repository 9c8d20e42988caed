/*
 * Implements pixel writes as copy-on-write: writable clones the image whenever another owner
 * shares it. Every write passes its colour through stored, so opaque data keeps alpha at 0xFF.
 */
#include "openfl/display/BitmapData.hpp"

#include <cmath>
#include <stdexcept>

namespace openfl::display {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : transparent_(transparent) {
    image_ = std::make_shared<lime::graphics::Image>(width, height, stored(fillColor));
}

BitmapData::BitmapData(lime::graphics::ImagePtr image, bool transparent)
    : image_(std::move(image)), transparent_(transparent) {
    // Throws instead of keeping an image without pixels, so each constructed BitmapData starts
    // with pixel data.
    if (!image_ || !image_->hasPixels())
        throw std::invalid_argument("BitmapData: the image holds no pixel data");
}

lime::graphics::Image* BitmapData::writable() {
    if (!image_) return nullptr;
    // A use count above 1 means another holder, such as a cached decoded picture. The copy becomes
    // this object's own, and the other holder's pixels stay as they were.
    if (image_.use_count() > 1) image_ = std::make_shared<lime::graphics::Image>(*image_);
    return image_.get();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (auto* img = writable())
        img->setPixel32(x, y, (img->getPixel32(x, y) & 0xFF000000u) | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (auto* img = writable()) img->setPixel32(x, y, stored(argb));
}

void BitmapData::fillRect(const geom::Rectangle& r, uint32_t argb) {
    auto* img = writable();
    if (!img) return;
    // Clamped to the picture first, so that huge rectangles cannot overflow the conversion.
    auto clampTo = [](double v, int limit) {
        // NaN and values at or below 0 clamp to 0, and values at or past the limit clamp to the
        // limit. A rectangle lying past an edge therefore fills only the overlap.
        return !(v > 0) ? 0 : v >= limit ? limit : static_cast<int>(v);
    };
    // Edges are rounded before clamping. For example, x 1.5 and width 2 on a 10-wide picture give
    // left 2 and right 4 (round of 3.5 is 4), a width of 2.
    const int left = clampTo(std::round(r.x), img->width()), top = clampTo(std::round(r.y), img->height());
    const int right = clampTo(std::round(r.x + r.width), img->width());
    const int bottom = clampTo(std::round(r.y + r.height), img->height());
    img->fillRect(left, top, right - left, bottom - top, stored(argb));
}

} // namespace openfl::display
