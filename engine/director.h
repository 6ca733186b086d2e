#pragma once
// Runs the scenes on a fixed step of 1/30 s: actions, scheduled callbacks, the 0.5 s fade
// through black between scenes, pause and resume.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene.h"

namespace eng {

class Engine;

class Director {
 public:
  static constexpr double kStep = 1.0 / 30;
  static constexpr double kFade = 0.5;

  explicit Director(Engine& engine);
  ~Director();

  // The first scene enters and finishes its entering transition at once.
  void run_first(std::unique_ptr<Scene> scene);
  // The new scene enters now; after the fade the old one exits and is released, and the new
  // one finishes its entering transition.
  void replace(std::unique_ptr<Scene> scene);
  Scene* scene() const { return scene_.get(); }
  Scene* outgoing() const { return outgoing_.get(); }
  bool in_transition() const { return outgoing_ != nullptr; }
  // How black the screen is during a fade, 0..1.
  float fade_darkness() const;
  // The scene on screen: the outgoing one in the first half of a fade, then the new one.
  Scene* shown_scene() const;
  // How many frames drawn from now on show the outgoing scene, this one included; 0 when it
  // is not shown.
  int frames_showing_outgoing() const;

  void step();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool paused() const { return paused_; }
  int64_t frames() const { return frames_.load(); }
  double time() const { return static_cast<double>(frames_.load()) * kStep; }
  void shutdown();

  // Every node under root in drawing order, back to front: global z-order first, then the
  // tree (children below z 0 behind their parent).
  static std::vector<Node*> draw_order(Node* root);

 private:
  void finish_fade();

  Engine& engine_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> outgoing_;
  double fade_elapsed_ = 0;
  int64_t fade_frame_ = 0;
  bool paused_ = false;
  std::atomic<int64_t> frames_{0};
};

}  // namespace eng
