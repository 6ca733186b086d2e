/*
 * Keeps the application object and readies the shared eng::engine() for its first scene. create()
 * fills in the navigation before making the object, and launch() then sets the view, search paths,
 * voices and keys before the director runs the policy scene. Going to the background and back
 * pauses and resumes that same director.
 */
#include "app/station_app.h"

#include <memory>

#include "app/composition_root.h"
#include "app/policy.h"
#include "bridge/ndk_helper.h"
#include "engine/engine.h"
#include "keys/keys.h"

namespace {

// Built on first use and empty until create() has run, so current() gives null before then.
std::unique_ptr<StationApp>& instance() {
  static std::unique_ptr<StationApp> app;
  return app;
}

const char* const kSearchPaths[] = {"Armatures", "misc", "scenes", "sounds", "promotion"};

}  // namespace

StationApp& StationApp::create() {
  app::compose();
  instance() = std::make_unique<StationApp>();
  return *instance();
}

StationApp* StationApp::current() {
  return instance().get();
}

bool StationApp::launch() {
  auto& e = eng::engine();
  if (e.view().name.empty()) e.view().name = "thisGame";
  // The frame interval is the director's fixed 1/30 s; the design area is stretched to the
  // whole screen on both axes.
  e.view().design = {960, 640};
  for (const char* path : kSearchPaths) e.files().add_search_path(path);
  e.audio().read_voices("sounds/voices.txt");
  auto& store = e.store();
  store.set_bool(keys::justOnce, true);
  auto first = Policy::createScene();  // its initialiser writes keys of its own
  // Written after the scene is made, so these values replace whatever its initialiser put under
  // the same keys.
  store.set_bool(keys::isAdLoaded, false);
  store.set_bool(keys::unityAdLoaded, false);
  bridge::SendMessageWithParams("loadAdMobBanner");
  store.set_bool(keys::selectionCheck, false);
  for (const char* k : {keys::Check1, keys::Check2, keys::Check3, keys::Check4})
    store.set_bool(k, false);
  for (const char* k : {keys::video10Viewed, keys::video20Viewed, keys::video30Viewed})
    store.set_bool(k, false);
  e.director().run_first(std::move(first));
  return true;
}

void StationApp::toBackground() {
  eng::engine().director().pause();
}

void StationApp::toForeground() {
  eng::engine().director().resume();
}
