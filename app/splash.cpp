/*
 * Resets the keys for downloaded images, builds the loading screen from its scene file and fills
 * one bar by a timed chain of calls. init makes the first makeLoad call itself; each call then
 * schedules the next through an action on this node, until the full bar opens the main menu.
 */
#include "app/splash.h"

#include "keys/keys.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/create.h"
#include "scenes/main_menu.h"

std::unique_ptr<eng::Scene> Splash::createScene() {
  return framework::scene_of("Splash", create());
}

std::unique_ptr<Splash> Splash::create() {
  return framework::create<Splash>();
}

bool Splash::init() {
  auto& e = eng::engine();
  e.textures().remove_all();
  auto& store = e.store();
  // The value is the four-letter text NULL, not a null pointer or an empty string, so readers must
  // compare against that text.
  for (const char* k : {keys::rulesMetaResponce, keys::rulesExitMetaResponce, keys::exitImagePath,
                        keys::adImagePath, keys::newImagePath})
    store.set_string(k, "NULL");
  store.set_bool(keys::laodingImages, true);
  store.set_bool(keys::downloadAdImageComplete, false);
  store.set_bool(keys::downloadExitImageComplete, false);
  store.set_bool(keys::downloadThumbImageComplete, false);
  store.set_bool(keys::status, false);

  disableSceneTouch();
  setSceneScale(this);
  loadingNode = add(eng::load_scene_file("loadingSc.csb"), 20);
  loadingTimeline = eng::Timeline::attach(*loadingNode, "loadingSc.csb");
  loadingBar0 = loadingNode->lookup<eng::LoadingBar>("LoadingBar_0");
  loadingBar1 = loadingNode->lookup<eng::LoadingBar>("LoadingBar");
  auto title = std::make_unique<eng::ParticleSystem>("Adloading/title.plist");
  title->set_position(480, 426);
  titleParticle = loadingNode->add(std::move(title), 2);
  titleParticle->restart();
  makeLoad();
  return true;
}

void Splash::makeLoad() {
  // From 0, 66 calls reach 99 and the 67th asks for 100.5, so the exact test below relies on the
  // bar capping its percent at 100.
  loadingBar0->set_percent(loadingBar0->percent() + 1.5f);
  if (loadingBar0->percent() == 100) {
    enableSceneTouch();
    eng::engine().touches().remove_all();
    runScene(MainMenu::createScene());
    return;
  }
  using namespace eng::act;
  run(seq(wait(0.1), call([this] { makeLoad(); })));
}
