// openfl.geom.Rectangle: x, y, width, height in pixels.
#pragma once

#include <algorithm>

namespace openfl::geom {

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // The smallest rectangle holding both; an empty one is ignored.
    Rectangle united(const Rectangle& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(x + width, o.x + o.width), btm = std::max(y + height, o.y + o.height);
        return {l, t, r - l, btm - t};
    }
};

} // namespace openfl::geom
