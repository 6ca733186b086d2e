/*
 * Each drawing call becomes one Call in a list, and replay() tells the three sorts apart by the
 * `darken` flag and a null image.
 */
#include "engine/recorded_frame.h"

#include "engine/textures.h"

namespace eng {

void RecordedFrame::draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source,
                               Color3 tint, uint8_t opacity) {
  // Shares ownership of the image, so it must already be held by a shared_ptr.
  calls_.push_back({image.shared_from_this(), false, to_world, dest, source, tint, opacity});
}

void RecordedFrame::fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) {
  calls_.push_back({nullptr, false, to_world, dest, {}, color, opacity});
}

void RecordedFrame::darken(uint8_t opacity) {
  calls_.push_back({nullptr, true, {}, {}, {}, {}, opacity});
}

void RecordedFrame::replay(Canvas& canvas) const {
  for (const Call& c : calls_) {
    // Tested first, since a darkening has a null image too and would otherwise pass for a
    // rectangle.
    if (c.darken)
      canvas.darken(c.opacity);
    else if (c.image)
      canvas.draw_image(*c.image, c.to_world, c.dest, c.source, c.color, c.opacity);
    else
      canvas.fill_rect(c.to_world, c.dest, c.color, c.opacity);
  }
}

}  // namespace eng
