/*
 * Drives JobScene through a minimal subclass with simulated touches and checks what comes out in
 * the event trace, the key store and the job's own members. A test fills a JobValues and hands it
 * to start_job, which builds the job inside a scene and starts it; the test then taps, drags or
 * calls runCompletion. The base class decides whether a touch reaches the subclass, whose hooks
 * record it, move the item or start a snap-back. Time passes when a test runs frames or seconds,
 * so waits stand between an action and the check of its delayed result.
 */
#include "framework/job_scene.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "tests/game_fixture.h"

namespace {

// A plain function, so that its address fits homeScene; the label is what the trace shows as the
// scene's class.
std::unique_ptr<eng::Scene> selection_stand_in() {
  return std::make_unique<eng::Scene>("Selection");
}
std::unique_ptr<eng::Scene> next_stand_in() {
  return std::make_unique<eng::Scene>("NextJob");
}

// The smallest job: one draggable item at (700, 300) that snaps back when let go, and a
// completion on a tap at the far right.
class TestJob : public JobScene {
 public:
  explicit TestJob(const JobValues& v) : JobScene(v) {}
  static std::unique_ptr<TestJob> create(eng::PhysicsWorld* world, const JobValues& v) {
    auto job = std::make_unique<TestJob>(v);
    if (!job->init(world)) return nullptr;
    return job;
  }
  eng::Node* item = nullptr;
  bool dragging = false;
  int popups = 0;
  std::vector<eng::Vec2> began;

 protected:
  void setUpJob() override {
    auto n = std::make_unique<eng::Node>();
    n->set_size({60, 60});
    // With the anchor in the middle, the box reaches from 670 to 730 and from 270 to 330.
    n->set_anchor({0.5f, 0.5f});
    n->set_position(700, 300);
    item = add(std::move(n), 3);
  }
  void opening() override {}
  bool jobTouchBegan(eng::Vec2 p) override {
    // Recorded before anything else, so began counts the touches that JobScene let through.
    began.push_back(p);
    if (p.x > 900) runCompletion();
    // Worked out afresh for each touch, so a tap at (100, 100) leaves it false and its release
    // starts no snap-back.
    dragging = item->bounds().contains(p);
    return true;
  }
  void jobTouchMoved(eng::Vec2 p) override {
    if (dragging) item->set_position(p);
  }
  void jobTouchEnded(eng::Vec2) override {
    if (!dragging) return;
    dragging = false;
    snapBack(item, {700, 300}, nullptr);
  }
  void openLevelUp() override { ++popups; }
};

JobValues values(const char* gate_key = nullptr) {
  JobValues v;
  v.number = 3;
  v.sceneFile = "loadingSc.csb";
  v.startSound = "sounds/selection.mp3";
  v.nextAt = {680, 550};
  v.homeAt = {520, 550};
  v.soundAt = {600, 550};
  // Two steps: calling nextJob gives the factory, and calling the factory gives the scene.
  v.nextJob = [] { return &next_stand_in; };
  v.homeScene = &selection_stand_in;
  v.homePointer = 3;
  if (gate_key) {
    v.gateKey = gate_key;
    v.gateMessage = "callUnityAd30";
  }
  return v;
}

class JobSceneTest : public testing_support::GameTest {
 protected:
  void start_job(const JobValues& v) {
    auto scene = std::make_unique<eng::Scene>("TestJob", true);
    // The scene owns the job and job_ merely points at it, so the tests that leave the scene do
    // not use job_ afterwards.
    job_ = scene->add(TestJob::create(scene->physics(), v));
    start(std::move(scene));
  }
  TestJob* job_ = nullptr;
};

TEST_F(JobSceneTest, TouchLockAndBusyRefuseATouchEntirely) {
  start_job(values());
  eng::Vec2 sparkle_before = job_->touchSparkle->position();
  for (int refusal = 0; refusal < 2; ++refusal) {
    if (refusal == 0) engine().store().set_bool("touchState", false);
    if (refusal == 1) {
      // touchState goes back to true, so that the second round tests busy alone.
      engine().store().set_bool("touchState", true);
      job_->busy = true;
    }
    tap(job_->homeButton->position());
    tap({100, 100});
    EXPECT_TRUE(job_->began.empty());
    EXPECT_EQ(job_->touchSparkle->position(), sparkle_before);
    EXPECT_EQ(events("scene").size(), 1u);
  }
}

TEST_F(JobSceneTest, HomeWritesThePointerBeforeTheSceneChanges) {
  start_job(values());
  tap(job_->homeButton->position());
  double key_at = time_of("key", "key", "HandPointerPosition");
  double scene_at = time_of("scene", "class", "Selection");
  ASSERT_GE(key_at, 0);
  ASSERT_GE(scene_at, 0);
  // Both events can carry the same time, so the order is read from their places in the trace.
  size_t key_index = 0, scene_index = 0;
  for (size_t i = 0; i < trace_.size(); ++i) {
    if (trace_[i].ev == "key" && trace_[i].str("key") == "HandPointerPosition") key_index = i;
    if (trace_[i].ev == "scene" && trace_[i].str("class") == "Selection") scene_index = i;
  }
  EXPECT_LT(key_index, scene_index);
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 3);
  EXPECT_FALSE(engine().store().get_bool("touchState", true));
  EXPECT_EQ(engine().touches().count(), 0u);
}

TEST_F(JobSceneTest, ALockedNextButtonAsksForTheVideoOnEveryTapAndLeavesOnceUnlocked) {
  start_job(values("video30Viewed"));
  for (int i = 0; i < 3; ++i) tap(job_->nextButton->position());
  EXPECT_EQ(sent(), std::vector<std::string>(3, R"({"calling_method_name":"callUnityAd30"})"));
  EXPECT_EQ(events("scene").size(), 1u);
  engine().store().set_bool("video30Viewed", true);
  seconds(0.2);
  tap(job_->nextButton->position());
  EXPECT_EQ(sent().size(), 3u);
  EXPECT_EQ(events("scene").back().str("class"), "NextJob");
}

TEST_F(JobSceneTest, ASnapBackBlocksTouchesForHalfASecond) {
  start_job(values());
  down({700, 300});
  move({400, 200});
  up({400, 200});
  EXPECT_TRUE(job_->busy);
  // The item is home by 0.3 s while busy lasts until 0.5 s, so the tap below must still be
  // refused.
  seconds(0.3);
  EXPECT_EQ(job_->item->position(), (eng::Vec2{700, 300}));
  tap({100, 100});
  EXPECT_EQ(job_->began.size(), 1u);  // refused while busy
  seconds(0.5);
  EXPECT_FALSE(job_->busy);
  tap({100, 100});
  EXPECT_EQ(job_->began.size(), 2u);
}

TEST_F(JobSceneTest, ACancelledTouchReleasesLikeALiftedFinger) {
  start_job(values());
  down({700, 300});
  move({400, 200});
  engine().touches().cancel({400, 200});
  steps(1);
  EXPECT_TRUE(job_->busy);
  EXPECT_FALSE(job_->touchSparkle->emitting());
  seconds(0.5);
  EXPECT_EQ(job_->item->position(), (eng::Vec2{700, 300}));
}

TEST_F(JobSceneTest, CompletionHidesTheButtonsAndOpensThePopup) {
  start_job(values());
  // Set by hand to show that runCompletion clears it.
  job_->busy = true;
  job_->runCompletion();
  EXPECT_FALSE(job_->busy);
  auto bursts = events("particle");
  ASSERT_FALSE(bursts.empty());
  EXPECT_EQ(bursts.back().str("node"), "Complation");
  EXPECT_EQ(bursts.back().str("op"), "restart");
  EXPECT_EQ(job_->homeButton->scale_x(), 0);
  EXPECT_EQ(job_->nextButton->scale_x(), 0);
  EXPECT_FALSE(job_->soundMenu->visible());
  EXPECT_EQ(job_->popups, 1);
  auto effects = events("effect");
  EXPECT_EQ(effects.back().str("path"), "sounds/completion-sound-1.mp3");
}

TEST_F(JobSceneTest, AHiddenNextButtonIgnoresTaps) {
  auto v = values();
  v.nextHidden = true;
  start_job(v);
  // The place of the hidden button; x is 680, below the 900 that would set off the completion.
  tap({680, 550});
  EXPECT_EQ(events("scene").size(), 1u);
  EXPECT_EQ(job_->began.size(), 1u);  // the tap went on to the job's own tests
}

}  // namespace
