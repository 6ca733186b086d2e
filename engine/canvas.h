#pragma once
// What nodes draw onto. The software renderer implements it; nodes describe what to draw in
// their own space and hand over their transform to design space.
#include "engine/geometry.h"

namespace eng {

class Image;
class Node;

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Draws the part `source` (fractions 0..1 of the image, y up) of an image stretched over
  // the rectangle `dest` of node space.
  virtual void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source,
                          Color3 tint, uint8_t opacity) = 0;
  virtual void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) = 0;
  // Covers everything drawn so far with black of this opacity, the whole output.
  virtual void darken(uint8_t opacity) = 0;
  // Whether the canvas wants the images of `scene` handed to prepare() now, drawing nothing:
  // the scene shows after `frames_left` frames (this one included) are drawn; null when no
  // other scene is coming.
  virtual bool preparing(const Node* /*scene*/, int /*frames_left*/) { return false; }
  // An image of the coming scene: the canvas may get it ready now, when that costs little.
  // `drawn`: its first frame draws it (else it is transparent or of no size as yet).
  virtual void prepare(const Image&, bool /*drawn*/) {}
};

}  // namespace eng
