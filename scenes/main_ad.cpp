#include "scenes/main_ad.h"

#include "engine/engine.h"
#include "framework/create.h"
#include "scenes/exit_menu.h"

std::unique_ptr<mainAd> mainAd::create(eng::Menu* menu, eng::Node* host) {
  return framework::create<mainAd>(menu, host);
}

bool mainAd::init(eng::Menu*, eng::Node* host) {
  hostLayer = host;
  return true;
}

void mainAd::on_enter() {
  eng::engine().touches().add_back_key(*this, [this] { openExitMenu(); });
}

void mainAd::openExitMenu() {
  // A dialog closed in this frame is gone already, though not yet destroyed.
  if (eng::Node* open = exitDialog.get(); open && open->running()) return;
  exitDialog = add(exitMenu::create(), 1)->ref();
}
