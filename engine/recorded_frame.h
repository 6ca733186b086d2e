#pragma once
// A frame's drawing calls kept for later: recorded on the stepping thread, then played onto
// another canvas on any thread. The images it draws are held until it goes.
#include <memory>
#include <vector>

#include "engine/canvas.h"

namespace eng {

class RecordedFrame final : public Canvas {
 public:
  void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source, Color3 tint,
                  uint8_t opacity) override;
  void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) override;
  void darken(uint8_t opacity) override;
  // Makes the same calls on `canvas`, in the same order.
  void replay(Canvas& canvas) const;
  size_t size() const { return calls_.size(); }

 private:
  struct Call {
    std::shared_ptr<const Image> image;  // null for a filled rectangle or the darkening
    bool darken;
    Affine to_world;
    Rect dest, source;
    Color3 color;
    uint8_t opacity;
  };
  std::vector<Call> calls_;
};

}  // namespace eng
