#include "engine/frame_painter.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"

namespace eng {

bool shown(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

void paint_frame(Engine& engine, Canvas& canvas) {
  Director& director = engine.director();
  for (Node* n : Director::draw_order(director.shown_scene()))
    if (shown(*n)) n->draw(canvas);
  float darkness = director.fade_darkness();
  if (darkness > 0) {
    auto alpha = static_cast<uint8_t>(std::lround(darkness * 255));
    canvas.fill_rect({}, {{0, 0}, engine.view().design}, {0, 0, 0}, alpha);
  }
}

}  // namespace eng
