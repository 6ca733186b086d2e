#pragma once
// The skeleton every job scene is built on: creation with a physics world, listeners, the
// job's scene file and timelines, the buttons and particle systems, the common start of every
// touch (touch lock, busy, home, next, the sparkle), the snap-back of a dragged item, the
// rewarded-video gate on the next button and the completion sequence. A job gives its values
// and its own steps.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/scene.h"
#include "framework/load_ad.h"
#include "framework/navigation.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace eng
namespace framework {
struct DragItems;
}

// What differs between the jobs' skeletons.
struct JobValues {
  int number = 0;  // in the job sequence, 1 to 6
  const char* sceneFile = nullptr;
  const char* startSound = nullptr;
  eng::Vec2 nextAt, homeAt, soundAt;
  bool nextHidden = false;  // scaled to 0 at creation and never tested
  // The next job's createScene, asked for when next is pressed: null until that job exists,
  // and next then does nothing. Ungated jobs change to it with runWithInterScene, gated ones
  // (those with a gate key) with runScene.
  std::function<framework::SceneFactory()> nextJob;
  const char* gateKey = nullptr;                // the unlock key of a gated next button
  const char* gateMessage = nullptr;            // sent while it is locked
  int homePointer = 0;                          // "HandPointerPosition" written by home
  framework::SceneFactory homeScene = nullptr;  // the job selection
  int mainTimelines = 1;
  bool asksForInterstitial = false;
  enum class Finish { HideButtons, PulseHome } finish = Finish::HideButtons;
  bool soundBeforeParticle = false;  // the completion's order of sound and burst
  // Whether a touch on home or next is done there; otherwise the sparkle and the job's own
  // tests still see it.
  bool buttonsEndTouch = true;
};

class JobScene : public loadAd {
 public:
  explicit JobScene(const JobValues& values) : values_(values) {}

  // The initialiser; false only when the layer cannot be made.
  bool init(eng::PhysicsWorld* world);
  void setPhyWorld(eng::PhysicsWorld* world);
  void LoadButton();
  // Gated jobs: refresh the unlock flags from the store (every 0.2 s).
  void collectData(double dt);

  // No job reacts to contacts or to the accelerometer.
  bool onContactBegin() { return false; }
  bool onContactPreSolve() { return false; }
  void onContactPostSolve() {}
  void onAcceleration(eng::Vec2) {}

  void on_enter() override;
  void on_enter_finished() override;
  bool onTouchBegan(eng::Vec2 point);
  void onTouchMoved(eng::Vec2 point);
  void onTouchEnded(eng::Vec2 point);
  void onTouchCancelled(eng::Vec2 point) { onTouchEnded(point); }

  // The common release of a dragged item let go in the wrong place: it flies home in 0.3 s
  // with kFlyBackSound and wobbles there, and touches are refused for 0.5 s (each still
  // sparkles for kBusySparkleSeconds), after which effects stop and `resumeHint` runs.
  static constexpr const char* kFlyBackSound = "sounds/fly-back.mp3";
  static constexpr double kBusySparkleSeconds = 0.3;
  void snapBack(eng::Node* item, eng::Vec2 home, std::function<void()> resumeHint);
  // The same for item k of a set, which is drawn at its resting z again once it is home.
  void snapBack(framework::DragItems& items, int k, std::function<void()> resumeHint);
  // Offers item k of `items`, its animation looped on `timeline`, and frees the job.
  void offerItem(framework::DragItems& items, int k, eng::Timeline* timeline,
                 const std::string& animation);
  // The end of the job's last step: the popup for this job.
  void runCompletion();
  // Its place in the job sequence, 1 to 6.
  int jobNumber() const { return values_.number; }

  eng::PhysicsWorld* physicsWorld = nullptr;
  eng::Sprite* homeButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Node* rootNode = nullptr;
  std::vector<eng::Timeline*> mainTimelines;
  // Main timeline k of the job's scene file (as many as its values say).
  eng::Timeline* mainTimeline(size_t k = 0) const;
  eng::ParticleSystem* completionParticle = nullptr;
  eng::ParticleSystem* endBurst = nullptr;
  eng::ParticleSystem* touchSparkle = nullptr;
  eng::ParticleSystem* cornerBurst = nullptr;
  eng::Sprite* frameSprite = nullptr;
  eng::Node* popup = nullptr;  // over the finished job
  bool busy = false;
  // Copies of the rewarded-video keys, in the order of kUnlockKeys (gated jobs).
  static const std::array<const char*, 13> kUnlockKeys;
  std::array<bool, 13> unlockFlags{};

 protected:
  // The job's own look-ups and set-up, in the initialiser.
  virtual void setUpJob() = 0;
  // The job's opening, after its start sound.
  virtual void opening() = 0;
  // A job's buttons tested after home and next but before the sparkle moves; true declines
  // the touch there.
  virtual bool jobTouchDeclinedBeforeSparkle(eng::Vec2) { return false; }
  // The job's own touch handling after the common start; the result is the handler's.
  virtual bool jobTouchBegan(eng::Vec2 point) = 0;
  virtual void jobTouchMoved(eng::Vec2) {}
  virtual void jobTouchEnded(eng::Vec2) {}
  // Extras of LoadButton: before the next button, after the completion particle, and after
  // the frame sprite.
  virtual void addExtrasBeforeNext() {}
  virtual void addExtrasAfterCompletionParticle() {}
  virtual void addExtrasAfterFrame() {}
  // The popup for this job, created by the completion over this layer.
  virtual void openLevelUp() = 0;

 private:
  // The finger's sparkle starts at p.
  void sparkleAt(eng::Vec2 p);
  void leaveHome();
  void nextJobStep();
  bool unlocked() const;

  JobValues values_;
};

namespace framework {

// createScene of a job: a scene with a physics world, holding the job's layer.
template <class T>
std::unique_ptr<eng::Scene> job_scene(const char* label) {
  auto scene = std::make_unique<eng::Scene>(label, true);
  if (auto layer = T::create(scene->physics())) scene->add(std::move(layer));
  return scene;
}

}  // namespace framework
