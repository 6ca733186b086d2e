#pragma once
// The first scene of every run: draws nothing, resets the per-run keys and hands over to
// the splash screen.
#include <memory>

#include "engine/scene.h"
#include "framework/load_ad.h"

class Policy : public loadAd {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  static std::unique_ptr<Policy> create();
  bool init();
  void on_enter_finished() override;
};
