// openfl.geom.Matrix: a 2D affine transform; maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
#pragma once

#include <array>

namespace openfl::geom {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    // a b c d tx ty, as the media layer's renderer takes them.
    std::array<double, 6> elements() const { return {a, b, c, d, tx, ty}; }
    // The inverse; the identity when the transform is singular.
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

} // namespace openfl::geom
