#pragma once
// The promotion panel of the main menu. It shows no listing of its own; it owns the back key
// of the menu and opens the exit dialog with it.
#include <memory>

#include "framework/load_ad.h"

namespace eng {
class Menu;
}

class mainAd : public loadAd {
 public:
  // `menu` is not used; `host` is the layer the panel covers.
  static std::unique_ptr<mainAd> create(eng::Menu* menu, eng::Node* host);
  bool init(eng::Menu* menu, eng::Node* host);
  void on_enter() override;
  // Opens the exit dialog over the panel, unless it is open already.
  void openExitMenu();

  eng::Node* hostLayer = nullptr;
  eng::NodeRef exitDialog;  // empty once the dialog has closed
};
