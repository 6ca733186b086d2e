/*
 * Lays the reward popup over a finished job and turns a touch on one of its buttons into a scene
 * change. openOver creates the popup, hands it to the job, starts the reward animation and hides
 * the buttons the job does not want. Touches are ignored until that animation sets touchReady. On
 * the way out the listeners are removed first and the next scene is made afterwards, in that
 * order.
 */
#include "scenes/level_up.h"

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/job_scene.h"
#include "keys/keys.h"
#include "scenes/selection.h"

namespace {

constexpr int kPopupZ = 10;

// A hidden button cannot be hit, so returnnext and returncapture switch buttons off just by hiding
// them.
bool hit(const eng::Node* button, eng::Vec2 p) {
  return button->visible() && button->bounds().contains(p);
}

}  // namespace

std::unique_ptr<LevelUp> LevelUp::createLevelUp(eng::Menu* menu, eng::Node* layer, int n) {
  return create(menu, layer, n);
}

std::unique_ptr<LevelUp> LevelUp::create(eng::Menu* menu, eng::Node* layer, int n) {
  return framework::create<LevelUp>(menu, layer, n);
}

LevelUp* LevelUp::openOver(JobScene& job, framework::PopupButtons buttons) {
  auto popup = createLevelUp(nullptr, &job, job.jobNumber());
  if (!popup) return nullptr;
  // The job owns the popup from here on. The returned pointer is only borrowed and is valid as
  // long as the job keeps the child.
  LevelUp* raw = job.add(std::move(popup), kPopupZ);
  raw->showLevel();
  // Any other value of `buttons` leaves home, replay and next all in place.
  if (buttons == framework::PopupButtons::JobsOwn) raw->returnnext();
  if (buttons == framework::PopupButtons::NoNext) raw->returncapture();
  return raw;
}

bool LevelUp::init(eng::Menu* menu, eng::Node* layer, int n) {
  hostLayer = layer;
  level = n;
  eng::TouchHandlers handlers;
  handlers.began = [this](eng::Vec2 p) { return onTouchBegan(p); };
  handlers.swallow = true;
  touchListener = eng::engine().touches().add(*this, std::move(handlers));
  touchReady = false;

  auto root = eng::load_scene_file("levelUpMenu.csb");
  // The menu is optional: openOver passes null.
  if (menu) {
    menu->set_enabled(false);
    menu->set_visible(false);
  }
  root->set_position(480, 320);
  root->set_anchor({0.5f, 0.5f});
  root->set_scale(1.0f);
  popupRoot = add(std::move(root), 15);
  popupRoot->set_global_z(10);
  popupTimeline = eng::Timeline::attach(*popupRoot, "levelUpMenu.csb");

  homeBtn = popupRoot->lookup("home");
  nextBtn = popupRoot->lookup("next_btn");
  replayBtn = popupRoot->lookup("replay");
  popupRoot->lookup("capture");
  popupText = popupRoot->lookup("popup")->lookup("Text");
  heart0Particle = popupRoot->lookup<eng::ParticleSystem>("heart0");
  heart1Particle = popupRoot->lookup<eng::ParticleSystem>("heart1");
  starParticle = popupRoot->lookup<eng::ParticleSystem>("star");
  // Keeps the three effects quiet until showLevel restarts each at its moment.
  for (auto* p : {heart0Particle, heart1Particle, starParticle}) p->stop();
  // Each job gives a toy of its own; a job number without one keeps the popup's toy engine.
  if (auto* toy = dynamic_cast<eng::Sprite*>(popupRoot->find("toy")); toy && n >= 1 && n <= 6)
    toy->set_image("levelup/toy" + std::to_string(n) + ".png");
  return true;
}

void LevelUp::showLevel() {
  using namespace eng::act;
  // Counted from the start, the first heart bursts at 0.33 s, the second at 0.48 s and the star at
  // 1.48 s. The star's step also opens touchReady, so an early tap cannot skip the reward.
  run(seq(call([this] {
            playEffect("sounds/when-sparkles-drop.mp3");
            popupTimeline->play("ToyRewardGiven", false);
          }),
          wait(0.33), call([this] { heart0Particle->restart(); }),  //
          wait(0.15), call([this] { heart1Particle->restart(); }),  //
          wait(1.0), call([this] {
            starParticle->restart();
            playEffect("sounds/congratulation.mp3");
            popupTimeline->play("TextAni", true);
            touchReady = true;
          })));
}

void LevelUp::returnnext() {
  // With all three hidden, no touch on the popup can change the scene.
  for (auto* button : {nextBtn, homeBtn, replayBtn}) button->set_visible(false);
}

void LevelUp::returncapture() {
  nextBtn->set_visible(false);
  popupText->set_visible(false);
  popupRoot->lookup("popup")->lookup("Text1")->set_visible(true);
}

void LevelUp::runSceneNumber(int n) {
  if (auto job = framework::job_factory(n)) runScene(job());
}

bool LevelUp::onTouchBegan(eng::Vec2 world) {
  if (!touchReady) return false;
  eng::Vec2 p = to_local(world);
  // Sounds for every touch once the popup is ready, even one that misses the buttons.
  playEffect("sounds/selection.mp3");
  auto& touches = eng::engine().touches();
  if (hit(homeBtn, p)) {
    // Stored before the selection is created, so the number is in place when that scene is built.
    // MainMenu::init sets the same key back to 0.
    eng::engine().store().set_int(keys::HandPointerPosition, level);
    if (level == 6) playbackGroundMusic("sounds/bg.mp3");
    // Must come before createScene: a new scene registers its own listeners, and clearing
    // afterwards would remove those too.
    touches.remove_all();
    runScene(GamePlaySceneSelection::createScene());
  } else if (hit(replayBtn, p)) {
    // A button that leads nowhere keeps the listeners, so the popup still answers.
    if (framework::job_factory(level)) {
      touches.remove_all();
      runSceneNumber(level);
    }
  } else if (hit(nextBtn, p)) {
    // After job 2 this asks for job 3. The factory is checked here although runSceneNumber checks
    // it again, because by then the listeners would already be gone.
    if (framework::job_factory(level + 1)) {
      touches.remove_all();
      runSceneNumber(level + 1);
    }
  }
  return false;
}
