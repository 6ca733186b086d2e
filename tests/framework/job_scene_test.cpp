#include "framework/job_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "framework/drag_items.h"
#include "tests/support/game_fixture.h"

namespace {

std::unique_ptr<eng::Scene> selection_stand_in() {
  return std::make_unique<eng::Scene>("Selection");
}
std::unique_ptr<eng::Scene> next_stand_in() {
  return std::make_unique<eng::Scene>("NextJob");
}

// The smallest job: one draggable item at (700, 300) with a target far away, held through
// the drag helper and snapping back when let go, a fellow item resting at a higher z that is
// never offered, and a completion on a tap at the far right.
class TestJob : public JobScene {
 public:
  explicit TestJob(const JobValues& v) : JobScene(v) {}
  static std::unique_ptr<TestJob> create(eng::PhysicsWorld* world, const JobValues& v) {
    auto job = std::make_unique<TestJob>(v);
    if (!job->init(world)) return nullptr;
    return job;
  }
  eng::Node* item = nullptr;
  framework::DragItems items;
  int popups = 0;
  std::vector<eng::Vec2> began;

 protected:
  void setUpJob() override {
    auto n = std::make_unique<eng::Node>();
    n->set_size({60, 60});
    n->set_anchor({0.5f, 0.5f});
    n->set_position(700, 300);
    item = add(std::move(n), 3);
    auto target = std::make_unique<eng::Node>();
    target->set_size({60, 60});
    target->set_anchor({0.5f, 0.5f});
    target->set_position(100, 500);
    items.add(item, add(std::move(target), 3));
    items.itemAvailable[0] = true;
    auto fellow = std::make_unique<eng::Node>();
    fellow->set_size({60, 60});
    fellow->set_position(500, 250);
    items.add(add(std::move(fellow), 5));
  }
  void opening() override {}
  bool jobTouchBegan(eng::Vec2 p) override {
    began.push_back(p);
    if (p.x > 900) runCompletion();
    items.pickUp(p);
    return true;
  }
  void jobTouchMoved(eng::Vec2 p) override { items.hold(p, framework::Landing::FingerInTarget); }
  void jobTouchEnded(eng::Vec2) override {
    if (int k = items.letGo(); k >= 0) snapBack(items, k, nullptr);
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
    job_ = scene->add(TestJob::create(scene->physics(), v));
    start(std::move(scene));
  }
  // Effects, key writes, messages and scene changes since trace_[first], in order.
  std::vector<std::string> reactions_since(size_t first) const {
    std::vector<std::string> out;
    for (size_t i = first; i < trace_.size(); ++i) {
      const auto& e = trace_[i];
      if (e.ev == "stopEffects")
        out.push_back(e.ev);
      else if (e.ev == "effect" || e.ev == "send" || e.ev == "scene")
        out.push_back(e.ev + " " + e.str("path") + e.str("text") + e.str("class"));
      else if (e.ev == "key" && std::holds_alternative<bool>(e.fields.at("value")))
        out.push_back(e.str("key") + "=" + (std::get<bool>(e.fields.at("value")) ? "1" : "0"));
    }
    return out;
  }
  TestJob* job_ = nullptr;
};

// The touch lock refuses a touch entirely; a busy job refuses it too, but its sparkle still
// shows where the finger came down, briefly, so that no touch goes unanswered.
TEST_F(JobSceneTest, TouchLockAndBusyRefuseATouchButABusyJobStillSparkles) {
  start_job(values());
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "touch lock");
    engine().store().set_bool("touchState", busy);
    job_->busy = busy;
    eng::Vec2 sparkle_before = job_->touchSparkle->position();
    tap(job_->homeButton->position());
    down({100, 100});
    EXPECT_EQ(job_->touchSparkle->position(), (busy ? eng::Vec2{100, 100} : sparkle_before));
    EXPECT_EQ(job_->touchSparkle->emitting(), busy);
    if (busy) {
      // Only briefly: the finger is still down when it stops by itself.
      seconds(JobScene::kBusySparkleSeconds - 2.0 / 30);
      EXPECT_TRUE(job_->touchSparkle->emitting());
      steps(1);
      EXPECT_FALSE(job_->touchSparkle->emitting());
    }
    up({100, 100});
    EXPECT_TRUE(job_->began.empty());
    EXPECT_EQ(events("scene").size(), 1u) << "home was not left";
  }
}

TEST_F(JobSceneTest, HomeWritesThePointerBeforeTheSceneChanges) {
  start_job(values());
  tap(job_->homeButton->position());
  double key_at = time_of("key", "key", "HandPointerPosition");
  double scene_at = time_of("scene", "class", "Selection");
  ASSERT_GE(key_at, 0);
  ASSERT_GE(scene_at, 0);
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

// Next leaves the way its kind of job does: an ungated job closes the touch lock and changes
// with runWithInterScene; an open gate changes with runScene and leaves the lock alone.
TEST_F(JobSceneTest, AnOpenNextButtonLeavesInTheOrderOfItsKind) {
  struct Case {
    const char* what;
    const char* gate_key;
    std::vector<std::string> want;
  } cases[] = {
      {"ungated",
       nullptr,
       {"stopEffects", "touchState=0", "effect sounds/selection.mp3", "scene NextJob"}},
      {"gate open",
       "video30Viewed",
       {"stopEffects", "effect sounds/selection.mp3", "scene NextJob"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine().store().set_bool("touchState", true);
    if (c.gate_key) engine().store().set_bool(c.gate_key, true);
    start_job(values(c.gate_key));
    job_->run(eng::act::wait(10));
    size_t first = trace_.size();
    down(job_->nextButton->position());
    EXPECT_EQ(reactions_since(first), c.want);
    EXPECT_EQ(engine().touches().count(), 0u);
    // Only the gated job stops its own actions before it goes.
    EXPECT_EQ(job_->action_count(), c.gate_key ? 0u : 1u);
    up(job_->nextButton->position());
    seconds(1);
  }
}

// Jobs 4 and 5 note, on each poll, that the video opening the job after them was watched.
TEST_F(JobSceneTest, ThePollOfTheGatedJobsMarksTheLevelsItsVideoOpens) {
  struct Case {
    int number;
    const char* watched;
    bool level5, level6;
  } cases[] = {
      {4, "video20Viewed", true, false},  {4, "video10Viewed", false, false},
      {5, "video10Viewed", false, true},  {5, "video20Viewed", false, false},
      {3, "video20Viewed", false, false}, {3, "video10Viewed", false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.watched);
    auto& store = engine().store();
    for (const char* key : {"video10Viewed", "video20Viewed", "level5Check", "level6Check"})
      store.set_bool(key, false);
    auto v = values("video30Viewed");
    v.number = c.number;
    start_job(v);
    store.set_bool(c.watched, true);
    seconds(0.1);
    EXPECT_FALSE(store.get_bool("level5Check", false) || store.get_bool("level6Check", false));
    seconds(0.1);
    EXPECT_EQ(store.get_bool("level5Check", false), c.level5);
    EXPECT_EQ(store.get_bool("level6Check", false), c.level6);
  }
}

// The item flies home with a sound of its own, wobbles a little there and rests as it was.
TEST_F(JobSceneTest, ASnapBackSoundsWobblesHomeAndBlocksTouchesForHalfASecond) {
  start_job(values());
  down({700, 300});
  move({400, 200});
  size_t released = trace_.size();
  up({400, 200});
  EXPECT_TRUE(job_->busy);
  EXPECT_EQ(reactions_since(released),
            std::vector<std::string>{std::string("effect ") + JobScene::kFlyBackSound});
  seconds(0.3);
  EXPECT_EQ(job_->item->position(), (eng::Vec2{700, 300}));
  std::vector<float> turns;
  for (int f = 0; f < 4; ++f) {
    steps(1);
    turns.push_back(job_->item->rotation());
  }
  EXPECT_GT(*std::max_element(turns.begin(), turns.end()), 3);
  EXPECT_LT(*std::min_element(turns.begin(), turns.end()), -2);
  tap({100, 100});
  EXPECT_EQ(job_->began.size(), 1u);  // refused while busy
  EXPECT_EQ(job_->item->rotation(), 0) << "at rest as it was, as touches come back";
  seconds(0.1);
  EXPECT_FALSE(job_->busy);
  tap({100, 100});
  EXPECT_EQ(job_->began.size(), 2u);
}

TEST_F(JobSceneTest, AHeldItemIsDrawnOverItsFellowsUntilItRestsAgain) {
  start_job(values());
  ASSERT_EQ(job_->item->z_order(), 3);
  down({700, 300});
  EXPECT_EQ(job_->item->z_order(), 6);
  move({400, 200});
  up({400, 200});
  EXPECT_EQ(job_->item->z_order(), 6);  // still over them as it flies home
  seconds(0.3);
  EXPECT_EQ(job_->item->position(), (eng::Vec2{700, 300}));
  EXPECT_EQ(job_->item->z_order(), 3);
  seconds(0.3);
  down({700, 300});
  move({100, 500});  // lands, and stays drawn over them where it lies
  EXPECT_EQ(job_->items.held(), -1);
  EXPECT_EQ(job_->item->z_order(), 6);
}

// What was let go is held no more: a later touch that takes nothing moves nothing, and its
// end sends nothing home.
TEST_F(JobSceneTest, AfterALetGoATouchThatTakesNothingMovesNothing) {
  start_job(values());
  down({700, 300});
  move({400, 200});
  up({400, 200});
  seconds(0.5);
  ASSERT_FALSE(job_->busy);
  down({300, 100});
  move({350, 150});
  EXPECT_EQ(job_->item->position(), (eng::Vec2{700, 300}));
  up({350, 150});
  EXPECT_FALSE(job_->busy);
  EXPECT_EQ(job_->items.held(), -1);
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

// The per-job forms of the completion: which of sound and burst comes first, and whether the
// buttons vanish or home pulses (next staying where it is).
TEST_F(JobSceneTest, TheCompletionOrdersItsSoundAndBurstAndPulsesHomeWhereTheJobSays) {
  using Finish = JobValues::Finish;
  struct Case {
    const char* what;
    Finish finish;
    bool sound_first;
  } cases[] = {
      {"burst, then sound; hidden", Finish::HideButtons, false},
      {"sound, then burst; hidden", Finish::HideButtons, true},
      {"burst, then sound; home pulses", Finish::PulseHome, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = values();
    v.finish = c.finish;
    v.soundBeforeParticle = c.sound_first;
    start_job(v);
    size_t first = trace_.size();
    job_->runCompletion();
    std::vector<std::string> order;
    for (size_t i = first; i < trace_.size(); ++i) {
      const auto& e = trace_[i];
      if (e.ev == "effect") order.push_back(e.str("path"));
      if (e.ev == "particle" && e.str("op") == "restart") order.push_back(e.str("node"));
    }
    std::vector<std::string> want = {"Complation", "sounds/completion-sound-1.mp3"};
    if (c.sound_first) std::swap(want[0], want[1]);
    EXPECT_EQ(order, want);
    float biggest = 0;
    for (int frame = 0; frame < 45; ++frame) {
      steps(1);
      biggest = std::max(biggest, job_->homeButton->scale_x());
    }
    bool pulses = c.finish == Finish::PulseHome;
    EXPECT_EQ(biggest > 1.05f, pulses);
    EXPECT_EQ(job_->homeButton->scale_x() == 0, !pulses);
    EXPECT_EQ(job_->nextButton->scale_x(), pulses ? 1 : 0);
  }
}

TEST_F(JobSceneTest, AHiddenNextButtonIgnoresTaps) {
  auto v = values();
  v.nextHidden = true;
  start_job(v);
  tap({680, 550});
  EXPECT_EQ(events("scene").size(), 1u);
  EXPECT_EQ(job_->began.size(), 1u);  // the tap went on to the job's own tests
}

}  // namespace
