#include "openfl/display/Bitmap.hpp"

#include "openfl/display/RenderSession.hpp"

namespace openfl::display {

geom::Rectangle Bitmap::contentBounds() const {
    if (!bitmapData_ || !bitmapData_->image()) return {};
    return bitmapData_->rect();
}

void Bitmap::render(RenderSession& session, const geom::Matrix& world, double alpha) {
    if (bitmapData_ && bitmapData_->image())
        session.drawImage(*bitmapData_->image(), world, alpha, smoothing_);
}

} // namespace openfl::display
