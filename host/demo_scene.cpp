// Until the application exists, the hosts show a small scene of the engine's own.
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "host/run.h"

namespace host {
namespace {

// A ball glides left and right without end; a touch that begins on it plays a sound and makes it
// swell and shrink back. launch_game puts the layer in a scene for the session's director, and
// on_enter builds the ball and its touch handler.
class DemoLayer : public eng::Layer {
 public:
  void on_enter() override {
    ball_ = add(std::make_unique<eng::Node>());
    ball_->set_name("ball");
    ball_->set_size({80, 80});
    ball_->set_anchor({0.5f, 0.5f});
    ball_->set_position(480, 320);
    using namespace eng::act;
    // The first leg covers 220 points, later ones 440 in the same time, so the ball starts slower.
    ball_->run(forever(seq(move_to(1, {700, 320}), move_to(1, {260, 320}))));
    eng::TouchHandlers h;
    h.began = [this](eng::Vec2 p) {
      if (!ball_->bounds().contains(p)) return false;
      eng::engine().audio().play_effect("sounds/selection.mp3", false);
      ball_->run(seq(scale_to(0.2f, 1.3f), scale_to(0.2f, 1.0f)));
      return true;
    };
    h.swallow = true;
    eng::engine().touches().add(*this, std::move(h));
  }

 private:
  eng::Node* ball_ = nullptr;
};

}  // namespace

void launch_game(Session& session) {
  auto scene = std::make_unique<eng::Scene>("DemoScene");
  scene->add(std::make_unique<DemoLayer>());
  session.engine.director().run_first(std::move(scene));
}

}  // namespace host
