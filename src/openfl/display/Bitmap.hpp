// openfl.display.Bitmap: shows a BitmapData with its top left corner at the origin. Without
// pixel data (none given, or disposed) it draws nothing and takes no hits.
#pragma once

#include "openfl/display/BitmapData.hpp"
#include "openfl/display/DisplayObject.hpp"

namespace openfl::display {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapDataPtr bitmapData = nullptr, bool smoothing = false)
        : bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {}
    std::string className() const override { return "openfl.display.Bitmap"; }

    const BitmapDataPtr& bitmapData() const { return bitmapData_; }
    void setBitmapData(BitmapDataPtr data) { bitmapData_ = std::move(data); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on) { smoothing_ = on; }

    geom::Rectangle contentBounds() const override;
    void render(lime::graphics::Renderer& renderer, const geom::Matrix& world, double alpha) override;

private:
    BitmapDataPtr bitmapData_;
    bool smoothing_;
};

} // namespace openfl::display
