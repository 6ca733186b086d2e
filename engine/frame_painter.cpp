/*
 * Walks a scene in drawing order and lets each shown node draw itself on the canvas it is given.
 * Painting passes the real canvas; preparing passes a substitute that turns each image drawn into
 * a prepare() call, so both follow the same nodes and draw code.
 */
#include "engine/frame_painter.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"

namespace eng {
namespace {

// Hands every image a scene's nodes hold to the canvas's prepare(), drawing nothing.
class Preparing final : public Canvas {
 public:
  explicit Preparing(Canvas& target) : target_(target) {}
  void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect, Color3,
                  uint8_t opacity) override {
    // A zero determinant: a = 0, d = 1, b = c = 0 compares 0 with 0, so the image covers no area.
    bool flat = to_world.a * to_world.d == to_world.b * to_world.c;  // a scale of 0
    target_.prepare(image, opacity > 0 && !dest.empty() && !flat);
  }
  void fill_rect(const Affine&, Rect, Color3, uint8_t) override {}
  void darken(uint8_t) override {}

 private:
  Canvas& target_;
};

}  // namespace

bool shown(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

void paint_frame(Engine& engine, Canvas& canvas) {
  Director& director = engine.director();
  for (Node* n : Director::draw_order(director.shown_scene()))
    if (shown(*n)) n->draw(canvas);
  // Rounded to the nearest: a darkness of 0.5 gives 127.5, hence 128.
  auto black = static_cast<uint8_t>(std::lround(director.fade_darkness() * 255));
  if (black > 0) canvas.darken(black);
}

void prepare_coming_scene(Engine& engine, Canvas& canvas) {
  Director& director = engine.director();
  Scene* next = director.scene();
  // Outside a fade and in its second half the two are the same scene, so the canvas is told null.
  if (next == director.shown_scene()) next = nullptr;
  if (canvas.preparing(next, director.frames_showing_outgoing())) {
    Preparing preparing(canvas);
    for (Node* n : Director::draw_order(next))
      if (shown(*n)) n->draw(preparing);
  }
}

}  // namespace eng
