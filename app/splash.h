#pragma once
// The loading screen between the policy scene and the main menu: a bar that fills in 67
// steps of 1.5 % every 0.1 s while touches are locked.
#include <memory>

#include "engine/scene.h"
#include "framework/load_ad.h"

namespace eng {
class LoadingBar;
class ParticleSystem;
class Timeline;
}  // namespace eng

class Splash : public loadAd {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  static std::unique_ptr<Splash> create();
  bool init();
  void makeLoad();

  eng::Node* loadingNode = nullptr;
  eng::Timeline* loadingTimeline = nullptr;
  eng::LoadingBar* loadingBar0 = nullptr;
  eng::LoadingBar* loadingBar1 = nullptr;
  eng::ParticleSystem* titleParticle = nullptr;
};
