/*
 * Runs the common life of a job scene. init builds the layer and lets the job set itself up,
 * on_enter makes room for the banner, and on_enter_finished plays the start sound and hands over
 * to opening. Each touch passes the scene lock, the busy flag and the buttons before it reaches
 * the job's own handlers. Busy is shared with the job: snapBack sets it for a while, and offerItem
 * and runCompletion clear it. The scene is left through home or next.
 */
#include "framework/job_scene.h"

#include "bridge/ndk_helper.h"
#include "engine/action.h"
#include "engine/assert.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/drag_items.h"
#include "framework/timeline_steps.h"
#include "keys/keys.h"

// unlockFlags[i] holds the stored value of kUnlockKeys[i], so the two arrays must keep the same
// length and order.
const std::array<const char*, 13> JobScene::kUnlockKeys = {
    keys::unityAdLoaded, keys::video10Viewed, keys::video20Viewed, keys::video30Viewed,
    keys::video11Viewed, keys::video21Viewed, keys::video31Viewed, keys::video12Viewed,
    keys::video22Viewed, keys::video32Viewed, keys::video13Viewed, keys::video23Viewed,
    keys::video33Viewed};

namespace {

// The static box along the screen's edges that every job's physics world holds.
const eng::EdgeBox kScreenEdges{
    .size = {960, 640},
    .material = {.density = 0.1f, .restitution = 0.5f, .friction = 0.5f},
    .border = 3};

}  // namespace

// The order matters: setUpJob finds the scene file and its timelines ready, but the buttons and
// particle systems are still null until LoadButton has run.
bool JobScene::init(eng::PhysicsWorld* world) {
  auto& e = eng::engine();
  e.textures().remove_all();
  busy = false;
  setPhyWorld(world);
  // Contacts and the accelerometer are listened to and ignored.
  e.touches().add_accelerometer(*this, [this](eng::Vec2 a) { onAcceleration(a); });
  eng::TouchHandlers h;
  h.swallow = true;
  h.began = [this](eng::Vec2 p) { return onTouchBegan(p); };
  h.moved = [this](eng::Vec2 p) { onTouchMoved(p); };
  h.ended = [this](eng::Vec2 p) { onTouchEnded(p); };
  h.cancelled = [this](eng::Vec2 p) { onTouchCancelled(p); };
  e.touches().add(*this, std::move(h));

  addBannerFill();

  rootNode = add(eng::load_scene_file(values_.sceneFile), 0);
  rootNode->set_anchor({0.5f, 0.5f});
  rootNode->set_position(480, 320);
  for (int i = 0; i < values_.mainTimelines; ++i) {
    auto* t = eng::Timeline::attach(*rootNode, values_.sceneFile);
    t->hold(0);
    mainTimelines.push_back(t);
  }
  setUpJob();
  if (values_.gateKey) {
    schedule("collectDataKey", 0.2, [this](double dt) { collectData(dt); });
    // The direct call fills the flags now; without it a gate already opened would count as locked
    // until the first tick.
    collectData(0);
  }
  LoadButton();
  return true;
}

void JobScene::setPhyWorld(eng::PhysicsWorld* world) {
  physicsWorld = world;
  auto edges = std::make_unique<eng::Node>();
  edges->set_position(480, 320);
  // The edges go into the physics world itself, and a null world simply gets none.
  if (world) world->add(kScreenEdges);
  add(std::move(edges));
}

void JobScene::LoadButton() {
  addExtrasBeforeNext();
  nextButton = add(eng::Sprite::make("next.png"), 1);
  nextButton->set_position(values_.nextAt);
  // The hidden button still exists, so runCompletion can use nextButton without a test.
  if (values_.nextHidden) nextButton->set_scale(0);
  homeButton = add(eng::Sprite::make("home.png"), 1);
  homeButton->set_position(values_.homeAt);
  addSoundButton(values_.soundAt, this);
  // The job's scene file must hold a particle system under exactly this name, since the result is
  // used untested.
  completionParticle = rootNode->lookup<eng::ParticleSystem>("Complation");
  completionParticle->stop();
  addExtrasAfterCompletionParticle();
  auto particle = [this](const char* file, eng::Vec2 at, int z) {
    auto p = std::make_unique<eng::ParticleSystem>(file);
    p->set_position(at);
    auto* raw = add(std::move(p), z);
    raw->stop();
    return raw;
  };
  endBurst = particle("particles/DressUpEnd.plist", {480, 320}, 5);
  touchSparkle = particle("particles/tinyExp.plist", {480, 320}, 6);
  cornerBurst = particle("particles/dressExp.plist", {510, 50}, 6);
  auto frame = eng::Sprite::make("frame.png");
  frame->set_anchor({0, 0});
  frame->set_visible(false);
  frameSprite = add(std::move(frame), 20);
  addExtrasAfterFrame();
}

void JobScene::collectData(double) {
  auto& store = eng::engine().store();
  for (size_t i = 0; i < kUnlockKeys.size(); ++i)
    unlockFlags[i] = store.get_bool(kUnlockKeys[i], false);
  // The level checks are only ever set to true here; an unviewed video leaves the stored value as
  // it was.
  if (values_.number == 4 && store.get_bool(keys::video20Viewed, false))
    store.set_bool(keys::level5Check, true);
  if (values_.number == 5 && store.get_bool(keys::video10Viewed, false))
    store.set_bool(keys::level6Check, true);
}

// Finds the gate key by its text and returns the flag at the same index: video10Viewed is entry 1,
// so unlockFlags[1] answers. A key not in the list counts as locked. The gate key must not be
// null, which nextJobStep checks first.
bool JobScene::unlocked() const {
  for (size_t i = 0; i < kUnlockKeys.size(); ++i)
    if (std::string(kUnlockKeys[i]) == values_.gateKey) return unlockFlags[i];
  return false;
}

void JobScene::on_enter() {
  setSceneScale(this);
  if (values_.asksForInterstitial) loadInterAd(this, nullptr);
}

void JobScene::on_enter_finished() {
  playEffect(values_.startSound);
  opening();
}

// Points are turned into the layer's own space before the tests, because the layer may be squeezed
// for a banner. Returning false declines the touch.
bool JobScene::onTouchBegan(eng::Vec2 point) {
  if (!isSceneTouchEnable()) return false;
  eng::Vec2 p = to_local(point);
  if (busy) {
    // The job takes no touch while it reacts, but the finger still sees it was felt.
    sparkleAt(p);
    // The touch is declined, so the sparkle is stopped by a timer instead of being left to
    // onTouchEnded.
    touchSparkle->run(eng::act::seq(eng::act::wait(kBusySparkleSeconds),
                                    eng::act::call([this] { touchSparkle->stop(); })));
    return false;
  }
  // A hidden button takes no touch (the repairing job hides both while its photo shows).
  if (homeButton->visible() && homeButton->bounds().contains(p)) {
    leaveHome();
    if (values_.buttonsEndTouch) return true;
  }
  if (!values_.nextHidden && nextButton->visible() && nextButton->bounds().contains(p)) {
    nextJobStep();
    if (values_.buttonsEndTouch) return true;
  }
  if (jobTouchDeclinedBeforeSparkle(p)) return false;
  sparkleAt(p);
  return jobTouchBegan(p);
}

void JobScene::sparkleAt(eng::Vec2 p) {
  // Drops a stop still pending from an earlier busy touch, which would otherwise cut this new
  // sparkle short.
  touchSparkle->stop_all_actions();
  touchSparkle->set_position(p);
  touchSparkle->restart();
}

void JobScene::onTouchMoved(eng::Vec2 point) {
  eng::Vec2 p = to_local(point);
  touchSparkle->set_position(p);
  jobTouchMoved(p);
}

void JobScene::onTouchEnded(eng::Vec2 point) {
  touchSparkle->stop();
  jobTouchEnded(to_local(point));
}

// Touches are locked and the listeners removed so that no second press acts during the fade.
// Stopping the layer's actions also drops a pending snapBack release. Effects are stopped before
// the selection sound, or it would be silenced too.
void JobScene::leaveHome() {
  disableSceneTouch();
  stop_all_actions();
  stopAllEffect();
  eng::engine().store().set_int(keys::HandPointerPosition, values_.homePointer);
  playEffect("sounds/selection.mp3");
  eng::engine().touches().remove_all();
  if (values_.homeScene) runWithInterScene(values_.homeScene());
}

void JobScene::nextJobStep() {
  if (values_.gateKey && !unlocked()) {
    bridge::SendMessageWithParams(values_.gateMessage);
    return;
  }
  // nextJob returns a factory, and only calling that factory builds the scene. It is tested before
  // anything is stopped, so a missing job leaves the current one running undisturbed.
  framework::SceneFactory next = values_.nextJob ? values_.nextJob() : nullptr;
  if (!next) return;  // that job is not built yet
  // A gated job stops the layer's actions but leaves the touch lock alone; an ungated one sets the
  // lock and does not stop the actions.
  if (values_.gateKey) {
    eng::engine().touches().remove_all();
    stop_all_actions();
    stopAllEffect();
    playEffect("sounds/selection.mp3");
    runScene(next());
    return;
  }
  stopAllEffect();
  disableSceneTouch();
  playEffect("sounds/selection.mp3");
  eng::engine().touches().remove_all();
  runWithInterScene(next());
}

void JobScene::snapBack(eng::Node* item, eng::Vec2 home, std::function<void()> resumeHint) {
  using namespace eng::act;
  busy = true;
  // A soft sound of its own as it goes, and a little wobble once it is home.
  playEffect(kFlyBackSound);
  float r = item->rotation();
  // The moves take 0.3 + 0.05 + 0.08 + 0.05 = 0.48 s, so the item is home and at its old angle
  // before busy clears at 0.5 s. From a rotation of 10 it turns to 17, then 5, then 10.
  item->run(
      seq(move_to(0.3, home), rotate_to(0.05, r + 7), rotate_to(0.08, r - 5), rotate_to(0.05, r)));
  // The release runs on the layer, not on the item, so stopping the layer's actions cancels both
  // it and the hint.
  run(seq(wait(0.5), call([this, resumeHint = std::move(resumeHint)] {
            busy = false;
            stopAllEffect();
            if (resumeHint) resumeHint();
          })));
}

void JobScene::snapBack(framework::DragItems& items, int k, std::function<void()> resumeHint) {
  using namespace eng::act;
  snapBack(items.items[size_t(k)], items.itemHome[size_t(k)], std::move(resumeHint));
  // Timed to the end of the 0.3 s flight, so the item stays on top while it moves and drops to its
  // resting z as the wobble starts. The set is captured by reference and must outlive this action.
  items.items[size_t(k)]->run(seq(wait(0.3), call([&items, k] { items.settle(k); })));
}

eng::Timeline* JobScene::mainTimeline(size_t k) const {
  ENG_ASSERT(k < mainTimelines.size());
  return mainTimelines[k];
}

void JobScene::offerItem(framework::DragItems& items, int k, eng::Timeline* timeline,
                         const std::string& animation) {
  ENG_ASSERT(k >= 0 && k < items.size());
  busy = false;
  steps::loop(timeline, animation);
  items.itemAvailable[size_t(k)] = true;
}

// Clears busy, plays the burst and the sound in the order the job's values ask for, then opens the
// popup last. With HideButtons both buttons shrink to nothing; with PulseHome the home button
// pulses without end and next is left as it is.
void JobScene::runCompletion() {
  busy = false;
  if (values_.soundBeforeParticle) playEffect("sounds/completion-sound-1.mp3");
  completionParticle->restart();
  if (!values_.soundBeforeParticle) playEffect("sounds/completion-sound-1.mp3");
  if (values_.finish == JobValues::Finish::HideButtons) {
    homeButton->set_scale(0);
    nextButton->set_scale(0);
  } else {
    scaleUpDown(homeButton, 0.3f, 1.1f, 1.0f);
  }
  hideSoundBtn();
  openLevelUp();
}
