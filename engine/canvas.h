#pragma once
// What nodes draw onto. The software renderer implements it; nodes describe what to draw in
// their own space and hand over their transform to design space.
#include "engine/geometry.h"

namespace eng {

class Image;

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Draws the part `source` (fractions 0..1 of the image, y up) of an image stretched over
  // the rectangle `dest` of node space.
  virtual void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source,
                          Color3 tint, uint8_t opacity) = 0;
  virtual void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) = 0;
  // An image a coming frame draws: the canvas may get it ready now, when that costs little.
  virtual void prepare(const Image&) {}
};

}  // namespace eng
