#pragma once
#include <cmath>

namespace eng {

struct Point2 {
  float x = 0, y = 0;
  bool operator==(const Point2&) const = default;
};

// 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2 Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // Translate * Rotate * Scale, the usual local-to-parent order.
  static Affine2 TRS(float x, float y, float degrees, float sx, float sy) {
    return Translate(x, y) * Rotate(degrees) * Scale(sx, sy);
  }

  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point2 Apply(Point2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point2 ApplyVector(Point2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

  float Determinant() const { return a * d - b * c; }
  Affine2 Inverse() const {
    float det = Determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // No rotation or shear: the renderer can use a plain rectangle copy.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace eng
