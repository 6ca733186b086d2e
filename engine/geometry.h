#pragma once
// Small value types for positions, sizes, boxes, colours and 2D transforms in design points.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Size {
  float w = 0, h = 0;
  friend bool operator==(Size a, Size b) = default;
};

// An axis-aligned box. A box without area contains no point and meets no other box, so a
// node shrunk to scale 0 can never be hit, not even exactly on its position.
struct Rect {
  Vec2 origin;
  Size size;

  float min_x() const { return origin.x; }
  float min_y() const { return origin.y; }
  float max_x() const { return origin.x + size.w; }
  float max_y() const { return origin.y + size.h; }
  Vec2 center() const { return {origin.x + size.w / 2, origin.y + size.h / 2}; }
  bool empty() const { return !(size.w > 0 && size.h > 0); }
  bool contains(Vec2 p) const {
    return !empty() && p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
  }
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && min_x() <= o.max_x() && o.min_x() <= max_x() &&
           min_y() <= o.max_y() && o.min_y() <= max_y();
  }
};

struct Color3 {
  uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(Color3 a, Color3 b) = default;
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after other: apply(other.apply(p))
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A singular transform (a scale of 0) has no inverse; it maps everything onto one point, so
  // the inverse used for hit tests sends every point far away instead of dividing by zero.
  Affine inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, INFINITY, INFINITY};
    float id = 1 / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  Rect bounds_of(const Rect& r) const {
    Vec2 p[4] = {apply(r.origin), apply({r.max_x(), r.min_y()}), apply({r.min_x(), r.max_y()}),
                 apply({r.max_x(), r.max_y()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
      y1 = std::max(y1, q.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
  }
};

}  // namespace eng
