#include "host/standin_overlay.h"

namespace host {
namespace {

// The banner is 90 device pixels at 640 of window height: 90 design points at any size.
constexpr float kBannerHeight = 90;

void box(eng::Canvas& c, float x, float y, float w, float h, eng::Color3 colour, uint8_t a = 255) {
  c.fill_rect({}, {{x, y}, {w, h}}, colour, a);
}

// A rough "play" triangle out of thin bars, since the canvas draws rectangles.
void play_sign(eng::Canvas& c, float cx, float cy, float size) {
  // The bars shrink from `size` to size / 24 in height. Each is one unit wider than its step, so
  // neighbours overlap: at 180 the step is 7.5 and the width 8.5.
  for (int i = 0; i < 24; ++i) {
    float f = float(i) / 24, h = size * (1 - f);
    box(c, cx - size / 3 + f * size, cy - h / 2, size / 24 + 1, h, {255, 255, 255});
  }
}

void draw_standin(const JavaStandin& standin, eng::Canvas& canvas) {
  if (standin.banner_shown()) {
    box(canvas, 0, 640 - kBannerHeight, 960, kBannerHeight, {236, 240, 241});
    box(canvas, 330, 640 - kBannerHeight + 20, 300, 50, {52, 152, 219});
  }
  switch (standin.card()) {
    case JavaStandin::Card::advertisement:
      box(canvas, 0, 0, 960, 640, {44, 62, 80}, 235);
      box(canvas, 230, 170, 500, 300, {241, 196, 15});
      box(canvas, 260, 200, 440, 240, {255, 255, 255});
      break;
    case JavaStandin::Card::video:
      box(canvas, 0, 0, 960, 640, {20, 20, 40}, 240);
      play_sign(canvas, 480, 320, 180);
      break;
    case JavaStandin::Card::none:
      break;
  }
}

}  // namespace

void install_java_side(Session& session, Options::JavaSide side, JavaStandin::Clock clock,
                       std::optional<JavaStandin>& standin) {
  // Leaves both `standin` and the session's overlay untouched.
  if (side == Options::JavaSide::none) return;
  standin.emplace(session, clock,
                  side == Options::JavaSide::standin ? JavaStandin::Adverts::shown
                                                     : JavaStandin::Adverts::none);
  // Holds a reference to the caller's optional, which must stay filled and outlive the overlay's
  // use.
  session.window_overlay = [&standin](SDL_Renderer*, eng::Canvas& canvas, eng::Size) {
    draw_standin(*standin, canvas);
  };
}

}  // namespace host
