#pragma once
// The base of every scene class: the chain above plus the sound mix-in every scene plays
// its sounds through, and the interstitial request.
#include "framework/animations.h"
#include "framework/music.h"

namespace eng {
class Menu;
}

class loadAd : public Animations, public Music {
 public:
  // Asks the Java side to prepare an interstitial; the arguments are not used.
  void loadInterAd(eng::Node* layer, eng::Menu* menu);
  void showAd();
};
