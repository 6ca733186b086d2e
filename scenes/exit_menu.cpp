/*
 * Builds the quit-or-stay dialog and holds the menu's shared state while it is open. init sets
 * "isAdShowing", closes the touch lock and hides the banner; stay undoes all three and then
 * detaches the dialog, while quit only asks the engine to end. The touch and back-key listeners
 * live from on_enter to on_exit, and the back key counts as stay.
 */
#include "scenes/exit_menu.h"

#include "bridge/ndk_helper.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "framework/create.h"
#include "keys/keys.h"

std::unique_ptr<exitMenu> exitMenu::create() {
  return framework::create<exitMenu>();
}

bool exitMenu::init() {
  // Animations' construction opened the touch lock; the dialog keeps it closed instead.
  eng::engine().store().set_bool(keys::isAdShowing, true);
  disableSceneTouch();
  bridge::SendMessageWithParams("hideAd");

  // The shade gets no z of its own, the panel 1 and the buttons 2, so they stack in that order.
  // Anchored at its corner, the shade grows from the layer's origin when scaled.
  auto shade = add(eng::Sprite::make("black.png"));
  shade->set_anchor({0, 0});
  shade->set_scale(9.6f, 6.4f);
  shade->set_opacity(150);
  panel = add(eng::Sprite::make("mainmenu/exitPanel.png"), 1);
  panel->set_name("exitPanel");
  panel->set_position(480, 360);
  quitButton = add(eng::Sprite::make("mainmenu/exitQuit.png"), 2);
  quitButton->set_name("quitBtn");
  quitButton->set_position(390, 235);
  stayButton = add(eng::Sprite::make("mainmenu/exitStay.png"), 2);
  stayButton->set_name("stayBtn");
  stayButton->set_position(570, 235);

  using namespace eng::act;
  // Pops from 0.6 to full size in 0.25 s, with BackOut overshooting slightly before it settles.
  // The buttons are children of the dialog and not of the panel, so they keep their size.
  panel->set_scale(0.6f);
  panel->run(eased(eng::Easing::BackOut, scale_to(0.25, 1.0f)));
  return true;
}

void exitMenu::on_enter() {
  auto& touches = eng::engine().touches();
  touchListener_ = touches.add(*this, {.began = [this](eng::Vec2 p) { return onTouchBegan(p); },
                                       .moved = {},
                                       .ended = {},
                                       .cancelled = {},
                                       .swallow = true});
  backKey_ = touches.add_back_key(*this, [this] { stay(); });
}

void exitMenu::on_exit() {
  auto& touches = eng::engine().touches();
  touches.remove(touchListener_);
  touches.remove(backKey_);
}

// Takes every touch, so nothing behind the dialog sees it.
bool exitMenu::onTouchBegan(eng::Vec2 world) {
  eng::Vec2 p = to_local(world);
  if (quitButton->bounds().contains(p)) {
    playEffect("sounds/selection.mp3");
    quit();
  } else if (stayButton->bounds().contains(p)) {
    playEffect("sounds/selection.mp3");
    stay();
  }
  return true;
}

// Leaves "isAdShowing" true; MainMenu::on_enter clears it when the menu is next entered.
void exitMenu::quit() {
  eng::engine().request_quit();
}

void exitMenu::stay() {
  eng::engine().store().set_bool(keys::isAdShowing, false);
  enableSceneTouch();
  bridge::SendMessageWithParams("showAd");
  // Detaching comes last, so no member is used once the dialog has left its parent. From then on
  // mainAd no longer counts it as running and may open a new one.
  remove_from_parent();
}
