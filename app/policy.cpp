/*
 * Clears cached textures and puts a group of stored keys back to their starting values while the
 * scene is being made, then moves on to the splash once its own entry has finished.
 */
#include "app/policy.h"

#include "keys/keys.h"
#include "app/splash.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "framework/create.h"

std::unique_ptr<eng::Scene> Policy::createScene() {
  return framework::scene_of("Policy", create());
}

std::unique_ptr<Policy> Policy::create() {
  return framework::create<Policy>();
}

bool Policy::init() {
  auto& e = eng::engine();
  e.textures().remove_all();
  auto& store = e.store();
  store.set_bool(keys::scaleY, false);
  store.set_int(keys::adData, 0);
  store.set_bool(keys::soundState, true);
  store.set_bool(keys::effectState, true);
  store.set_bool(keys::firstStart, true);
  store.set_bool(keys::touchState, true);
  store.set_bool(keys::bannerAllowed, false);
  store.set_int(keys::useCase, 2);
  store.set_int(keys::load, 5);
  store.set_int(keys::show, 1);
  return true;
}

void Policy::on_enter_finished() {
  using namespace eng::act;
  // The splash is made inside the callback, so its init clears textures and writes keys after the
  // 0.4 s wait.
  run(seq(wait(0.4), call([this] { runScene(Splash::createScene()); })));
}
