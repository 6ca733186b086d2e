#pragma once
// The first base of every scene: makes room at the top of the screen for an advertising
// banner by squeezing a layer's content towards the bottom edge.
#include "engine/scene.h"

namespace eng {
class Sprite;
}

class loadBanner : public eng::Layer {
 public:
  // With a banner loaded: shows it and shrinks `layer`. Otherwise, where scenes may ask for
  // a banner, asks for one.
  void setSceneScale(eng::Node* layer);
  // Asks the Java side for a banner (it changes no scale).
  void setScale();
  // Asks for a banner even where scenes may not, unless one is loaded.
  void loadBannerAd(eng::Node* layer);

  // Fills the strip above the design area that shows when the layer is shrunk for the banner:
  // black, at z 20.
  eng::Sprite* addBannerFill();

  eng::Node* bannerLayer = nullptr;  // the layer that asked last; not owned
};
