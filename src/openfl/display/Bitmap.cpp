/*
 * Both bounds and drawing depend on the image. With pixel data the bounds are the data's rect;
 * with no data, or after dispose, the bounds are empty, nothing is drawn and no hits are taken.
 */
#include "openfl/display/Bitmap.hpp"

#include "lime/graphics/Renderer.hpp"

namespace openfl::display {

geom::Rectangle Bitmap::contentBounds() const {
    if (!bitmapData_ || !bitmapData_->image()) return {};
    return bitmapData_->rect();
}

void Bitmap::render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) {
    if (bitmapData_ && bitmapData_->image())
        renderer.drawImage(*bitmapData_->image(), world.elements(), alpha, smoothing_);
}

} // namespace openfl::display
