#pragma once
// The title scene after the splash: a short introduction (a train arrives twice, the girl
// walks up to it, the title and the buttons fly in), then play leads to the job selection
// while an interstitial is requested. It hosts the promotion panel, which owns the back key.
#include <memory>

#include "engine/scene.h"
#include "framework/load_ad.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng

class mainAd;

class MainMenu : public loadAd {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  static std::unique_ptr<MainMenu> create();
  bool init();
  void on_enter() override;
  void on_enter_finished() override;
  bool onTouchBegan(eng::Vec2 world);

  eng::Node* menuRoot = nullptr;
  eng::Timeline* menuTimeline = nullptr;
  eng::Node* playButton = nullptr;
  eng::Timeline* playTimeline = nullptr;
  eng::ParticleSystem* heartParticle = nullptr;
  eng::Node* moreButton = nullptr;
  eng::Timeline* moreTimeline = nullptr;
  eng::Node* titleNode = nullptr;
  eng::Timeline* titleTimeline = nullptr;
  eng::Node* backdrop = nullptr;
  eng::Timeline* backdropTimeline = nullptr;
  eng::Node* girlNode = nullptr;
  eng::Timeline* girlBreathTimeline = nullptr;
  eng::Timeline* girlTimeline = nullptr;
  eng::ParticleSystem* clickParticle = nullptr;
  eng::Sprite* bannerFill = nullptr;
  mainAd* promoPanel = nullptr;
  bool leaving = false;
  bool titleArmed = false;

 private:
  void openStore();
  void startGame();
  void replayTitle();
  void toSelection();

  // Made with the scene, added to it when it enters.
  std::unique_ptr<eng::ParticleSystem> pendingClick_;
};
