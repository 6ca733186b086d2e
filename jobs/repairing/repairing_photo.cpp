// The camera: it hides the buttons, photographs the screen into the writable folder and shows
// the photo on the snapshot panel, whose save button hands it to the Java side.
#include "bridge/ndk_helper.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/timeline_steps.h"
#include "jobs/repairing/repairing_scene.h"

using steps::once;

namespace {

constexpr const char* kPhoto = "GalleryImageName.png";

}  // namespace

void GamePlaySceneRepairing::takePhoto() {
  disableSceneTouch();
  playEffect("sounds/camera.mp3");
  playEffect("sounds/completion.mp3");
  nextButton->set_visible(false);
  homeButton->set_visible(false);
  cameraButton->set_visible(false);
  // The grid goes with the photo and answers again once a decoration button shows it.
  grid->set_visible(false);
  gridOpen = false;
  hideSoundBtn();
  for (auto* button : decoButtons) button->set_visible(false);
  buttonFrame->set_visible(false);
  auto& e = eng::engine();
  e.textures().remove_all();
  e.capture_next_frame(kPhoto, [self = ref()](bool ok, const std::string& path) {
    if (auto* job = static_cast<GamePlaySceneRepairing*>(self.get())) job->onScreenShot(ok, path);
  });
}

void GamePlaySceneRepairing::showButtons() {
  homeButton->set_visible(true);
  cameraButton->set_visible(true);
  nextButton->set_visible(true);
  showSoundBtn();
  for (auto* button : decoButtons) button->set_visible(true);
  buttonFrame->set_visible(true);
}

void GamePlaySceneRepairing::onScreenShot(bool success, const std::string&) {
  using namespace eng::act;
  setSceneScale(this);
  if (!success) {
    // Nothing to show: the buttons come back, or the child would have no way on.
    showButtons();
    run(seq(wait(0.2), call([this] { enableSceneTouch(); })));
    return;
  }
  once(snapshotTimeline_, "snap");
  run(seq(wait(3.5), call([this] { enableSceneTouch(); })));
  pic->set_image((eng::engine().files().writable_dir() / kPhoto).string());
}

bool GamePlaySceneRepairing::touchSnapshot(eng::Vec2 world) {
  using namespace eng::act;
  eng::Vec2 p = snapshotFrame->to_local(world);
  if (saveButton->bounds().contains(p)) {
    showButtons();
    once(snapshotTimeline_, "snapOut");
    playEffect("sounds/save.mp3");
    bridge::SendMessageWithParams("savePhoto");
    return true;
  }
  if (closeButton->bounds().contains(p)) {
    closeButton->run(together(seq(scale_to(0.2, 1.0f), scale_to(0.2, 1.2f)),
                              seq(tint_to(0.2, {190, 190, 190}), tint_to(0.2, {255, 255, 255}))));
    showButtons();
    once(snapshotTimeline_, "snapOut");
    return true;
  }
  return false;
}
