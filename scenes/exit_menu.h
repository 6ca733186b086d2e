#pragma once
// The exit dialog: asks whether to quit the application or stay. While it is shown the
// menu behind it takes no touch ("isAdShowing" true, the touch lock closed) and the banner
// is hidden.
#include <memory>

#include "engine/touch.h"
#include "framework/load_ad.h"

namespace eng {
class Sprite;
}

class exitMenu : public loadAd {
 public:
  static std::unique_ptr<exitMenu> create();
  bool init();
  void on_enter() override;
  void on_exit() override;
  bool onTouchBegan(eng::Vec2 world);
  // Ends the application through the host.
  void quit();
  // Closes the dialog and gives the menu back its touches and its banner.
  void stay();

  eng::Sprite* panel = nullptr;
  eng::Sprite* quitButton = nullptr;
  eng::Sprite* stayButton = nullptr;

 private:
  eng::Touches::Id touchListener_ = 0;
  eng::Touches::Id backKey_ = 0;
};
