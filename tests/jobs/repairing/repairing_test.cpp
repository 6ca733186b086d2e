// The repairing job on the built asset tree: the intro, the four tools, the battery and light
// panels with their landings and tray changes, the paint step, the flag step, decoration and
// the photo, and the gated next button. Step tables carry the loop flag of every animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <tuple>

#include "engine/offscreen_frame.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "framework/navigation.h"
#include "jobs/repairing/repairing_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/stand_in_jobs.h"

namespace {

using Repairing = GamePlaySceneRepairing;
using Step = std::tuple<double, std::string, std::string>;

constexpr double kFrame = 1.0 / 30;
// The intro in sums: the train comes at 2 s, the tool bar slides in 2.5 s later at 4.5 s, and
// after another 2 s the first tool is offered.
constexpr double kFirstTool = 6.5;
// 1.5 + 2 + 1.3333 s and 2 + 1.3333 s, in whole frames.
constexpr double kBatteryOpening = 145 * kFrame;
// In numbers, 145 frames are 4.8333 s and 100 frames are 3.3333 s; the 1.3333 s in both is 40
// frames. Whole frames let the tests check the very frame of an offer and the one before.
constexpr double kLightOpening = 100 * kFrame;
const std::string kRoot = "Repairing.csb", kTrain = "RepairingTrain.csb",
                  kBattery = "RepairingBattry.csb", kLight = "Repairinglight.csb",
                  kDressUp = "RepairTrainDressUp.csb", kBurst = "particles/DressUpEnd.plist";

// Touches are given in world coordinates, so the centre is taken from the world bounds, which also
// holds for nodes inside a panel or a shrunk layer.
eng::Vec2 centre(eng::Node* n) {
  return n->world_bounds().center();
}

// The random sound variants, each checked against its files and then named by its kind.
std::vector<Step> named(std::vector<Step> steps) {
  // A file outside these numbers, such as a fourth deco sound, keeps its full path and then fails
  // the step table that expects the short name. The patterns are static so that they are compiled
  // once.
  static const std::regex deco(R"(sounds/EngineDeco/[0-2]\.mp3)"),
      apply(R"(sounds/engineApply/[0-3]\.mp3)");
  for (auto& [t, file, name] : steps) {
    if (std::regex_match(name, deco)) name = "deco";
    if (std::regex_match(name, apply)) name = "apply";
  }
  return steps;
}

class RepairingTest : public testing_support::GameTest {
 protected:
  // Runs before each test body. If the first child of the scene is not the repairing layer, the
  // fatal assertion ends the set-up and gtest skips the body, so the tests can use job_ without
  // checking it.
  void SetUp() override {
    start(Repairing::createScene());
    job_ = dynamic_cast<Repairing*>(director().scene()->children().front().get());
    ASSERT_NE(job_, nullptr);
  }

  // A finger on `from`, moved onto `to` in one move (the time of that move), then lifted.
  double dragOnto(eng::Vec2 from, eng::Vec2 to) {
    // down() lets a frame pass, then the move is given straight to the engine so that now() can be
    // read before its frame runs. The lift follows one frame after the returned time, and on
    // return the clock stands two frames after it.
    down(from);
    engine().touches().move(to);
    double at = now();
    steps(1);
    up(to);
    return at;
  }
  double useTool(int i) {
    while (!job_->toolBar.itemAvailable[i]) steps(1);
    return dragOnto(centre(job_->toolBar.items[i]), centre(job_->toolBar.targets[i]));
  }
  double place(Repairing::Tray& tray, int k) {
    while (!tray.itemAvailable[k]) steps(1);
    return dragOnto(centre(tray.items[k]), centre(tray.targets[k]));
  }
  // Rubs `moves` moves over the crack with the brush, lifting the finger only if `lift`; the
  // time of the last move.
  double rub(int moves, bool lift = true) {
    while (!job_->toolBar.itemAvailable[1]) steps(1);
    eng::Vec2 at = centre(job_->toolBar.targets[1]);
    down(centre(job_->toolBar.items[1]));
    // The moves are sent without letting a frame pass, so 236 rubs happen at one game time, which
    // is also the time returned. The finger swings 2 units to either side of the target's centre.
    for (int n = 0; n < moves; ++n) engine().touches().move(at + eng::Vec2{n % 2 ? 2.f : -2.f, 0});
    double last = now();
    steps(1);
    // A finger left down lets the caller go on with the same stroke; a lift sends an unfinished
    // brush home.
    if (lift) up(at);
    return last;
  }
  void finishBattery() {
    useTool(0);
    for (int k = 0; k < 6; ++k) place(job_->battery, k);
  }
  void finishLight() {
    useTool(2);
    for (int k = 0; k < 3; ++k) place(job_->light, k);
  }
  // Plays every repair; returns the time the flag was dropped.
  double repairAll() {
    // The order is fixed: a stage offers the next tool when it ends, and the helpers wait for that
    // offer. Rubbing needs 236 moves, 235 to bring the crack from 255 to 20 and one more to finish
    // it.
    finishBattery();
    rub(236);
    finishLight();
    return useTool(3);
  }
  void toDecoration() {
    repairAll();
    while (!job_->decoAvailable[0]) steps(1);
  }
  std::vector<Step> namedSteps(double from, double to) const { return named(stepsSince(from, to)); }
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    // The event kind is compared first, and the field is read just for events of that kind, since
    // others need not have it. A match adds 1 to the sum.
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }
  // How often light part k has landed.
  size_t lightDrops(int k) const {
    // The battery panel has itemDrop animations of the same names, so the file has to match as
    // well as the name.
    size_t n = 0;
    for (auto& e : trace_)
      n += e.ev == "anim" && e.str("file") == kLight &&
           e.str("name") == "itemDrop" + std::to_string(k);
    return n;
  }
  bool touchesOn() { return engine().store().get_bool("touchState", true); }
  // What a photo has to hide and bring back: the main buttons, the sound menu and the frame,
  // together with the category buttons.
  std::vector<eng::Node*> buttons() {
    std::vector<eng::Node*> all = {job_->homeButton, job_->nextButton, job_->cameraButton,
                                   job_->soundMenu, job_->buttonFrame};
    for (auto* b : job_->decoButtons) all.push_back(b);
    return all;
  }
  // Not the opposite of buttonsHidden(): with some controls shown and some not, both return false,
  // so either one returning true speaks for the whole list.
  bool buttonsShown() {
    for (auto* b : buttons())
      if (!b->visible()) return false;
    return true;
  }
  bool buttonsHidden() {
    for (auto* b : buttons())
      if (b->visible()) return false;
    return true;
  }

  Repairing* job_ = nullptr;
};

TEST_F(RepairingTest, IsTheThirdJobAndMakesTheCameraBeforeTheNextButton) {
  EXPECT_EQ(framework::job_factory(3), &Repairing::createScene);
  auto& kids = job_->children();
  auto index = [&](eng::Node* n) {
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == n) return int(i);
    return -1;
  };
  EXPECT_EQ(index(job_->cameraButton) + 1, index(job_->nextButton));
  EXPECT_EQ(job_->cameraButton->image(), "camera.png");
  EXPECT_EQ(job_->cameraButton->position(), (eng::Vec2{440, 550}));
  EXPECT_EQ(job_->cameraButton->scale_x(), 0);
  EXPECT_EQ(job_->cameraButton->z_order(), 1);
  EXPECT_GT(index(job_->snapshotPanel), index(job_->frameSprite));
  EXPECT_EQ(job_->snapshotPanel->z_order(), 3);
  for (auto* hidden : {job_->battery.node, job_->light.node, job_->grid})
    EXPECT_FALSE(hidden->visible()) << hidden->name();
  EXPECT_EQ(job_->crack->opacity(), 255);
  EXPECT_TRUE(events("error").empty());
}

TEST_F(RepairingTest, TheIntroOffersToolZeroSixAndAHalfSecondsInAndNothingBefore) {
  // The three tries fall before the train, just after the tool bar starts to come in at 4.5 s, and
  // two frames before the offer. The tool is dragged to its target from wherever it is at that
  // moment.
  for (double t : {1.0, 4.6, kFirstTool - 2 * kFrame}) {
    until(t);
    dragOnto(centre(job_->toolBar.items[0]), centre(job_->toolBar.targets[0]));
    EXPECT_FALSE(job_->toolBar.itemDragging[0]) << "at " << t;
    EXPECT_FALSE(job_->busy);
  }
  until(kFirstTool);
  EXPECT_TRUE(job_->toolBar.itemAvailable[0]);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(job_->toolBar.itemAvailable[i]);
  expectSteps(stepsSince(0, kFirstTool), {
                                             {0, "Repairingback.csb", "BackAni looped"},
                                             {0, "repairGirl.csb", "Breathing looped"},
                                             {0, "effect", "sounds/repairingstart.mp3"},
                                             {2, "effect", "sounds/train-sound.mp3"},
                                             {2, kTrain, "TrainComing"},
                                             {4.5, kTrain, "TrainAni0 looped"},
                                             {4.5, "repairGirl.csb", "TrainAni looped"},
                                             {4.5, kRoot, "ButtonCome"},
                                             {6.5, kRoot, "btnAni0 looped"},
                                         });
  EXPECT_EQ(count("anim", "name", "btnEmpty0"), 0u) << "nothing was picked up";
  EXPECT_EQ(count("anim", "name", "EngineShow"), 0u);
  // The flag waves from the intro on.
  auto* flag = dynamic_cast<eng::Sprite*>(job_->flag);
  std::string shown = flag->image();
  seconds(0.5);
  EXPECT_NE(flag->image(), shown);
  EXPECT_TRUE(flag->image().starts_with("Flag/"));
}

TEST_F(RepairingTest, TheBatteryToolOpensThePanelAndStaysWhereItWasDropped) {
  double dropped = useTool(0);
  eng::Vec2 where = job_->toolBar.items[0]->position();
  EXPECT_TRUE(job_->busy);
  // The deadline is looked at twice, one frame early and on time, so an opening that is a single
  // frame too short or too long fails.
  until(dropped + kBatteryOpening - kFrame);
  EXPECT_TRUE(job_->busy);
  EXPECT_FALSE(job_->battery.itemAvailable[0]);
  until(dropped + kBatteryOpening);
  EXPECT_FALSE(job_->busy);
  EXPECT_TRUE(job_->battery.itemAvailable[0]);
  EXPECT_TRUE(job_->battery.node->visible());
  EXPECT_EQ(job_->battery.node->opacity(), 255);
  EXPECT_EQ(job_->toolBar.items[0]->position(), where) << "neither moved back nor hidden";
  EXPECT_TRUE(job_->toolBar.items[0]->visible());
  expectSteps(stepsSince(dropped, dropped + kBatteryOpening),
              {
                  {0, kRoot, "EngineShow"},
                  {0, "effect", "sounds/battery-placing.mp3"},
                  {3.5, "effect", "sounds/when-magnifier-scene.mp3"},
                  {3.5, kBattery, "TrayCome"},
                  {kBatteryOpening, kBattery, "itemAni0 looped"},
              });
}

TEST_F(RepairingTest, EachBatteryCellLandsAndTheTraysChangeAfterTheThirdAndTheSixth) {
  useTool(0);
  struct Case {
    int k;
    double until;  // when the next thing is offered
    std::vector<Step> after;
  };
  // The ordinary case, as for cell 0: itemDrop0 and its sound at once, then the hint itemAni1
  // after 1 s. The third and sixth cells get their own rows because they change the tray and end
  // the panel.
  auto cell = [](int k) {
    return Case{k,
                1,
                {{0, kBattery, "itemDrop" + std::to_string(k)},
                 {0, "effect", "sounds/battery-placing.mp3"},
                 {1, kBattery, "itemAni" + std::to_string(k + 1) + " looped"}}};
  };
  const Case cases[] = {cell(0),
                        cell(1),
                        {2,
                         6,
                         {{0, kBattery, "itemDrop2"},
                          {0, "effect", "sounds/battery-placing.mp3"},
                          {1, "particle", kBurst},
                          {1, "effect", "deco"},
                          {3, kBattery, "RemoveTray0"},
                          {6, kBattery, "itemAni3 looped"}}},
                        cell(3),
                        cell(4),
                        {5,
                         7,
                         {{0, kBattery, "itemDrop5"},
                          {0, "effect", "sounds/battery-placing.mp3"},
                          {1, "particle", kBurst},
                          {1, "effect", "deco"},
                          {3, kBattery, "RemoveTray1"},
                          {4, "effect", "sounds/when-magnifier-done.mp3"},
                          {5.5, kRoot, "RemoveEngine"},
                          {7, kRoot, "btnAni1 looped"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.k));
    double landed = place(job_->battery, c.k);
    EXPECT_FALSE(job_->battery.itemAvailable[c.k]);
    // The clock is a sum of 1/30 steps and can fall a hair short of the exact time; the 1e-9 keeps
    // the loop from running one frame too far. Touches have to stay blocked in every frame until
    // the next offer.
    while (now() < landed + c.until - 1e-9) {
      ASSERT_TRUE(job_->busy) << now() - landed;
      steps(1);
    }
    EXPECT_FALSE(job_->busy);
    expectSteps(namedSteps(landed, landed + c.until), c.after);
    if (c.k == 2) {
      // Cells 3 to 5 arrive with the tray change, so their homes have to match where they lie now.
      // Homes from before the change would send a missed cell to the wrong place.
      for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(job_->battery.itemHome[i], job_->battery.items[i]->position()) << i;
      }
    }
  }
  EXPECT_TRUE(job_->toolBar.itemAvailable[1]);
  EXPECT_EQ(job_->battery.node->opacity(), 0);
}

TEST_F(RepairingTest, PartsLandByTheirOwnTestOnTheirOwnSlotOnly) {
  useTool(0);
  while (!job_->battery.itemAvailable[0]) steps(1);
  auto& cells = job_->battery;
  eng::Rect slot = cells.targets[0]->bounds();
  eng::Rect item = cells.items[0]->bounds();
  // The finger holds the cell by its centre: put the cell's corner just over the slot's.
  eng::Vec2 overlapping{slot.min_x() - item.size.w / 2 + 2, slot.min_y() - item.size.h / 2 + 2};
  ASSERT_FALSE(slot.contains(overlapping));
  struct Case {
    const char* what;
    eng::Vec2 finger;
    bool lands;
  };
  // Cells land when their outline meets their own slot, even with the finger outside it; the light
  // parts further down need the finger itself inside. The landing case stands last because a
  // landed part is no longer offered.
  const Case batteryCases[] = {
      {"on cell 1's slot", centre(cells.targets[1]), false},
      {"on cell 3's slot", centre(cells.targets[3]), false},
      {"overlapping its slot, the finger outside", overlapping, true},
  };
  for (const auto& c : batteryCases) {
    SCOPED_TRACE(c.what);
    while (job_->busy) steps(1);
    double at = dragOnto(centre(cells.items[0]), c.finger);
    EXPECT_EQ(count("anim", "name", "itemDrop0"), c.lands ? 1u : 0u);
    if (!c.lands) {
      // The lift comes one frame after the move, and the cell is offered again 0.5 s after the
      // lift.
      until(at + 0.5 + kFrame);
      EXPECT_EQ(cells.items[0]->position(), cells.itemHome[0]) << "flew back";
      EXPECT_TRUE(cells.itemAvailable[0]) << "still offered";
    }
  }

  for (int k = 1; k < 6; ++k) place(cells, k);
  rub(236);
  useTool(2);
  while (!job_->light.itemAvailable[0]) steps(1);
  eng::Rect socket = job_->light.targets[0]->bounds();
  const Case lightCases[] = {
      {"the finger just outside the socket", {socket.min_x() - 2, socket.center().y}, false},
      {"on the red plug's socket", centre(job_->light.targets[1]), false},
      {"the finger just inside the socket", {socket.min_x() + 2, socket.center().y}, true},
  };
  for (const auto& c : lightCases) {
    SCOPED_TRACE(c.what);
    while (job_->busy) steps(1);
    dragOnto(centre(job_->light.items[0]), c.finger);
    EXPECT_EQ(lightDrops(0), c.lands ? 1u : 0u);
  }
}

TEST_F(RepairingTest, ToolsLandOnlyWithTheFingerInsideTheirTarget) {
  until(kFirstTool);
  eng::Rect target = job_->toolBar.targets[0]->bounds();
  struct Case {
    const char* what;
    eng::Vec2 finger;
    bool lands;
  };
  // A finger 2 units outside two of the edges misses and one 2 units inside lands, so the finger's
  // point decides. The paint target is tried as well, to show that it does not accept tool 0.
  const Case cases[] = {
      {"left of the target", {target.min_x() - 2, target.center().y}, false},
      {"below the target", {target.center().x, target.min_y() - 2}, false},
      {"on the paint target", centre(job_->toolBar.targets[1]), false},
      {"inside the edge", {target.min_x() + 2, target.center().y}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (job_->busy) steps(1);
    double at = dragOnto(centre(job_->toolBar.items[0]), c.finger);
    EXPECT_EQ(count("anim", "name", "EngineShow"), c.lands ? 1u : 0u);
    if (!c.lands) {
      until(at + 0.5 + kFrame);
      EXPECT_EQ(job_->toolBar.items[0]->position(), job_->toolBar.itemHome[0]) << "flew back";
      EXPECT_TRUE(job_->toolBar.itemAvailable[0]);
    }
  }
}

// Picked up: its empty animation once, a first-tray cell's spark hidden; let go away from its
// target: home in 0.3 s, and 0.5 s after the release its hint loops again and the spark is back.
TEST_F(RepairingTest, WhatIsPickedUpAndLetGoFliesHomeAndHintsAgain) {
  auto letGo = [this](const char* what, eng::Node* item, const std::string& file, int k,
                      const std::string& empty, eng::Node* spark) {
    SCOPED_TRACE(what);
    steps(1);  // past the step that offered it
    eng::Vec2 home = item->position();
    double at = now();
    down(centre(item));
    if (spark) {
      EXPECT_FALSE(spark->visible()) << "while held";
    }
    engine().touches().move({480, 600});  // clear of every target
    // The move acts at now(), the lift one frame later. Counted from the press this is two frames,
    // so the fly-back sound is expected at 0.0667 s and the hint at 0.5667 s.
    double released = now() + kFrame;
    steps(1);
    up({480, 600});
    expectFlyBack(*item, home, released, job_->busy);
    if (spark) {
      EXPECT_TRUE(spark->visible()) << "after the release";
    }
    // A tool is picked up with btnEmpty and hinted by btnAni, a tray part with itemEmpty and
    // itemAni, so the first animation's name tells which hint to expect.
    std::string hint = (empty.starts_with("btn") ? "btnAni" : "itemAni") + std::to_string(k);
    expectSteps(stepsSince(at, released + 0.5), {{0, "effect", "sounds/selection.mp3"},
                                                 {0, file, empty + std::to_string(k)},
                                                 {released - at, "effect", JobScene::kFlyBackSound},
                                                 {released - at + 0.5, file, hint + " looped"}});
  };
  until(kFirstTool);
  letGo("tool 0", job_->toolBar.items[0], kRoot, 0, "btnEmpty", nullptr);
  useTool(0);
  while (!job_->battery.itemAvailable[0]) steps(1);
  // Sparks belong to the three cells of the first tray; cell 3 and the bulb below pass none and
  // skip those checks.
  letGo("cell 0", job_->battery.items[0], kBattery, 0, "itemEmpty", job_->sparks[0]);
  for (int k = 0; k < 3; ++k) place(job_->battery, k);
  while (!job_->battery.itemAvailable[3]) steps(1);
  letGo("cell 3", job_->battery.items[3], kBattery, 3, "itemEmpty", nullptr);
  for (int k = 3; k < 6; ++k) place(job_->battery, k);
  rub(236);
  useTool(2);
  while (!job_->light.itemAvailable[0]) steps(1);
  letGo("the bulb", job_->light.items[0], kLight, 0, "itemEmpty", nullptr);
}

TEST_F(RepairingTest, The236thRubFinishesTheCrackAndALetGoBrushKeepsItsOpacity) {
  finishBattery();
  // 100 moves take the crack from 255 to 155. rub() returns the time of the moves and the lift is
  // one frame later, which is where the fly-back starts.
  double released = rub(100) + kFrame;
  EXPECT_EQ(job_->crack->opacity(), 155);
  EXPECT_FALSE(job_->paint->visible());
  until(released + 0.3);
  EXPECT_EQ(job_->toolBar.items[1]->position(), job_->toolBar.itemHome[1]);
  until(released + 0.5);
  EXPECT_NEAR(job_->toolBar.items[1]->scale_x(), 0.33f, 0.001f) << "its hint starts from 0.33";
  EXPECT_TRUE(job_->toolBar.itemAvailable[1]);
  EXPECT_EQ(job_->crack->opacity(), 155) << "kept";

  size_t rubbingSounds = count("effect", "path", "sounds/paint-rubbing.mp3");
  // 155 - 135 = 20, with 235 moves made over the two strokes. The finger stays down so that the
  // single move below is the 236th and still part of this stroke.
  rub(135, false);
  EXPECT_EQ(job_->crack->opacity(), 20);
  EXPECT_TRUE(job_->paint->visible());
  EXPECT_FLOAT_EQ(job_->toolBar.items[1]->scale_x(), 0.8f);
  EXPECT_EQ(count("effect", "path", "sounds/paint-rubbing.mp3"), rubbingSounds + 1);
  auto rubbing = events("effect").back();
  EXPECT_EQ(rubbing.str("path"), "sounds/paint-rubbing.mp3");
  EXPECT_TRUE(std::get<bool>(rubbing.fields.at("loop")));
  eng::Vec2 at = centre(job_->toolBar.targets[1]);
  engine().touches().move(at);
  double done = now();
  steps(1);
  EXPECT_EQ(job_->crack->opacity(), 0);
  EXPECT_FALSE(job_->paint->visible());
  EXPECT_TRUE(job_->busy);
  up(at);
  until(done + 2.5);
  EXPECT_FALSE(job_->busy);
  EXPECT_TRUE(job_->toolBar.itemAvailable[2]);
  EXPECT_EQ(job_->toolBar.items[1]->position(), job_->toolBar.itemHome[1]);
  EXPECT_FLOAT_EQ(job_->toolBar.items[1]->scale_x(), 0.33f);
  expectSteps(stepsSince(done, done + 2.5), {
                                                {0, "effect", "sounds/when-do-train-colour.mp3"},
                                                {0.5, "particle", kBurst},
                                                {2.5, kRoot, "btnAni2 looped"},
                                            });
}

TEST_F(RepairingTest, TheLightStepPlugsInTheBulbAndTwoWiresAndLightsTheLamp) {
  finishBattery();
  rub(236);
  double dropped = useTool(2);
  EXPECT_FALSE(job_->toolBar.items[2]->visible());
  until(dropped + kLightOpening);
  EXPECT_TRUE(job_->light.itemAvailable[0]);
  EXPECT_TRUE(job_->light.node->visible());
  EXPECT_EQ(job_->light.node->opacity(), 255);
  expectSteps(stepsSince(dropped, dropped + kLightOpening),
              {
                  {2, "effect", "sounds/when-bulb-added2.mp3"},
                  {2, kLight, "TrayCome"},
                  {kLightOpening, kLight, "itemAni0 looped"},
              });
  struct Case {
    int k;
    double until;
    std::vector<Step> after;
  };
  // What a landing has in common for the three parts; with() appends the later steps. The
  // additions start at 3 s, after the burst at 1 s, so the joined table stays in time order.
  auto landed = [](int k) {
    return std::vector<Step>{{0, kLight, "itemDrop" + std::to_string(k)},
                             {0, "effect", "sounds/drag-bulb.mp3"},
                             {1, "particle", kBurst},
                             {1, "effect", "deco"}};
  };
  auto with = [](std::vector<Step> a, std::vector<Step> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {0, 5.5, with(landed(0), {{3, kLight, "RemoveTray0"}, {5.5, kLight, "itemAni1 looped"}})},
      {1, 3, with(landed(1), {{3, kLight, "itemAni2 looped"}})},
      {2, 6,
       with(landed(2), {{3, kLight, "RemoveTray1"},
                        {4, "effect", "sounds/bulb-light-on.mp3"},
                        {4, kTrain, "lightOn"},
                        {6, kTrain, "TrainAni1 looped"},
                        {6, kRoot, "btnAni3 looped"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("light part " + std::to_string(c.k));
    while (!job_->light.itemAvailable[c.k]) steps(1);
    eng::Node* part = job_->light.items[c.k];
    // An extra press to look at the order while the part is held: above the terminal and under the
    // hand. dragOnto() then presses again at the part's centre and carries it over.
    down(centre(part));
    EXPECT_EQ(job_->terminal->z_order(), 0);
    EXPECT_EQ(part->z_order(), 1);
    EXPECT_EQ(job_->hand->z_order(), 2);
    double at = dragOnto(centre(part), centre(job_->light.targets[c.k]));
    // Parts 0 and 1 go back under the terminal once they have landed. Part 2 keeps its held order,
    // 1 over the terminal's 0.
    EXPECT_EQ(job_->terminal->z_order(), c.k < 2 ? 1 : 0);
    EXPECT_EQ(part->z_order(), c.k < 2 ? 0 : 1);
    while (now() < at + c.until - 1e-9) {
      ASSERT_TRUE(job_->busy) << now() - at;
      steps(1);
    }
    EXPECT_FALSE(job_->busy);
    expectSteps(namedSteps(at, at + c.until), c.after);
  }
  EXPECT_TRUE(job_->toolBar.itemAvailable[3]);
  EXPECT_EQ(job_->light.node->opacity(), 0);
}

TEST_F(RepairingTest, ALightPartLetGoGoesBackUnderTheTerminalAndHome) {
  finishBattery();
  rub(236);
  useTool(2);
  while (!job_->light.itemAvailable[0]) steps(1);
  eng::Node* bulb = job_->light.items[0];
  // Dropped at a point off the socket, so the bulb is put back under the terminal on release and
  // flies home. The added frame is the one between the move and the lift.
  double released = dragOnto(centre(bulb), {300, 500}) + kFrame;
  EXPECT_EQ(job_->terminal->z_order(), 1);
  EXPECT_EQ(bulb->z_order(), 0);
  until(released + 0.5);
  EXPECT_EQ(bulb->position(), (eng::Vec2{464.4f, 323.56f}));
  EXPECT_FALSE(job_->busy);
  EXPECT_EQ(events("anim").back().str("name"), "itemAni0");
  EXPECT_TRUE(std::get<bool>(events("anim").back().fields.at("loop")));
}

TEST_F(RepairingTest, TheFlagBringsTheDecorationButtonsAndTheCamera) {
  double dropped = repairAll();
  EXPECT_FALSE(job_->toolBar.items[3]->visible());
  // Up to the last frame before 6 s three things hold together: touches blocked, the first
  // category not offered and the camera at scale 0. They change by the frame where the loop stops.
  while (now() < dropped + 6 - 1e-9) {
    ASSERT_TRUE(job_->busy);
    ASSERT_FALSE(job_->decoAvailable[0]);
    ASSERT_EQ(job_->cameraButton->scale_x(), 0);
    steps(1);
  }
  EXPECT_FALSE(job_->busy);
  for (bool a : job_->decoAvailable) EXPECT_TRUE(a);
  EXPECT_EQ(job_->cameraButton->scale_x(), 1);
  expectSteps(namedSteps(dropped, dropped + 6), {
                                                    {0, kTrain, "FlagApply"},
                                                    {0, "effect", "sounds/drag-bulb.mp3"},
                                                    {1, "particle", kBurst},
                                                    {1, "effect", "deco"},
                                                    {3, kRoot, "RemoveButton"},
                                                    {4, kDressUp, "ButtonCome"},
                                                    {6, kDressUp, "ButtonAni looped"},
                                                });
  EXPECT_TRUE(events("error").empty());
}

TEST_F(RepairingTest, PagesWrapBothWaysAndAButtonPressKeepsThePage) {
  toDecoration();
  // Looks through the thumbnails of every category and page and returns the page that shows, or -1
  // if none does. It also fails the test when a thumbnail of another category shows, or thumbnails
  // of two pages at once.
  auto shownPage = [this](int category) {
    int page = -1;
    for (int k = 0; k < Repairing::categoryCount; ++k)
      for (int p = 0; p < Repairing::pageCount; ++p)
        for (auto* thumb : job_->thumbnails[k][p])
          if (thumb->visible()) {
            EXPECT_EQ(k, category);
            if (page >= 0) {
              EXPECT_EQ(page, p);
            }
            page = p;
          }
    return page;
  };
  tap(centre(job_->decoButtons[2]));
  EXPECT_TRUE(job_->grid->visible());
  EXPECT_TRUE(job_->gridOpen);
  EXPECT_EQ(shownPage(2), 0);
  struct Case {
    eng::Node* button;
    int page;
  };
  // With two pages either button moves between 0 and 1, wrapping at both ends. The last press
  // leaves page 1 on show, so that the category change after it can tell a kept page from a reset
  // to 0.
  const Case cases[] = {{job_->nextPage, 1},
                        {job_->nextPage, 0},
                        {job_->previousPage, 1},
                        {job_->previousPage, 0},
                        {job_->previousPage, 1}};
  for (const auto& c : cases) {
    tap(centre(c.button));
    EXPECT_EQ(job_->page, c.page);
    EXPECT_EQ(shownPage(2), c.page);
  }
  tap(centre(job_->decoButtons[0]));
  EXPECT_EQ(shownPage(0), 1) << "another category on the same page";
}

TEST_F(RepairingTest, AChosenPictureFliesWithItsTrailThenDressesItsPlace) {
  toDecoration();
  tap(centre(job_->decoButtons[1]));
  tap(centre(job_->nextPage));
  eng::Sprite* lens = job_->decoTargets[1];
  eng::Vec2 end = lens->parent()->to_world_point(lens->position());
  // Category 1, page 1, slot 2. With three slots a page this is picture 1 * 3 + 2 + 1 = 6 of the
  // folder Appleditem2, whose number also counts the category from one.
  eng::Vec2 from = centre(job_->thumbnails[1][1][2]);
  down(from);
  // down() has let a frame pass since the press acted, so the choice happened one frame before
  // now().
  double chosen = now() - kFrame;
  up(from);
  EXPECT_FALSE(job_->gridOpen);
  EXPECT_FALSE(job_->grid->visible());
  eng::Sprite* flying = nullptr;
  for (auto& child : job_->children())
    if (auto* s = dynamic_cast<eng::Sprite*>(child.get());
        s && s->image() == "TrainDeco/Appleditem2/6.png")
      flying = s;
  ASSERT_NE(flying, nullptr);
  EXPECT_FLOAT_EQ(flying->scale_x(), 0.4f);
  EXPECT_EQ(flying->z_order(), 5);
  EXPECT_TRUE(job_->cornerBurst->emitting());
  // The grid opens again while the picture flies.
  tap(centre(job_->decoButtons[3]));
  EXPECT_TRUE(job_->gridOpen);
  until(chosen + 0.7 - kFrame);
  EXPECT_FALSE(lens->visible());
  until(chosen + 0.7);
  EXPECT_TRUE(lens->visible());
  EXPECT_EQ(lens->image(), "TrainDeco/Appleditem2/6.png");
  EXPECT_NEAR(job_->cornerBurst->position().x, end.x, 0.01);
  EXPECT_NEAR(job_->cornerBurst->position().y, end.y, 0.01);
  EXPECT_FALSE(job_->cornerBurst->emitting());
  // The press and the lift on the thumbnail take two frames, so the category button is pressed at
  // 2 frames. The flight goes on regardless and ends at 0.7 s.
  expectSteps(namedSteps(chosen, chosen + 0.7),
              {
                  {0, "effect", "apply"},
                  {0, "particle", "particles/dressExp.plist"},
                  {2 * kFrame, "effect", "sounds/selection.mp3"},  // the grid opened again
                  {0.7, "effect", "sounds/DressUpselection.mp3"},
                  {0.7, kTrain, "DressUpAni"},
                  {0.7, "effect", "deco"},
              });
  // The same picture again leaves the place as it was.
  tap(centre(job_->decoButtons[1]));
  tap(centre(job_->thumbnails[1][1][2]));
  until(now() + 1);
  EXPECT_EQ(lens->image(), "TrainDeco/Appleditem2/6.png");
  EXPECT_TRUE(lens->visible());
  EXPECT_EQ(lens->size(), (eng::Size{250, 250}));
}

// The picture and its trail end where the target is drawn, also while the layer is shrunk to
// make room for a banner.
TEST_F(RepairingTest, AChosenPictureEndsOnItsTargetInAnyLayerScale) {
  toDecoration();
  struct Case {
    const char* what;
    int banner;  // pixels of a 640 pixels high screen
  };
  const Case cases[] = {{"no banner", 0}, {"the stand-in's banner", 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine().store().set_bool("scaleY", true);
    engine().store().set_int("adData", c.banner);
    job_->setSceneScale(job_);
    // A banner of 90 pixels leaves 1 - 90 / 640 = 0.859375 of the height; no banner leaves 1.
    ASSERT_FLOAT_EQ(job_->scale_y(), 1.0f - c.banner / 640.0f);
    eng::Sprite* target = job_->decoTargets[2];
    // Read after the scaling, as shrinking the layer moves the point where the target is drawn.
    // The checks below compare in world coordinates for the same reason.
    eng::Vec2 end = target->parent()->to_world_point(target->position());
    tap(centre(job_->decoButtons[2]));
    eng::Vec2 from = centre(job_->thumbnails[2][job_->page][0]);
    down(from);
    double chosen = now() - kFrame;
    up(from);
    eng::Sprite* flying = nullptr;
    for (auto& child : job_->children())
      if (auto* s = dynamic_cast<eng::Sprite*>(child.get()); s && s->z_order() == 5) flying = s;
    ASSERT_NE(flying, nullptr);
    until(chosen + 0.7 - kFrame);  // its last frame in flight
    eng::Vec2 last = job_->to_world_point(flying->position());
    EXPECT_NEAR(last.x, end.x, 1);
    EXPECT_NEAR(last.y, end.y, 1);
    until(chosen + 0.7);
    eng::Vec2 trail = job_->to_world_point(job_->cornerBurst->position());
    EXPECT_NEAR(trail.x, end.x, 0.01);
    EXPECT_NEAR(trail.y, end.y, 0.01);
    until(now() + 1);
  }
}

TEST_F(RepairingTest, APhotoHidesTheButtonsShowsThePanelAndIsSavedEveryTime) {
  // Photos need a frame writer; without one a capture fails, as the failed photo test shows.
  eng::install_frame_writer(engine());
  toDecoration();
  tap(centre(job_->decoButtons[0]));
  for (int photo = 1; photo <= 2; ++photo) {
    SCOPED_TRACE("photo " + std::to_string(photo));
    // The camera answers on the press: the controls and the grid are hidden and touches are off
    // before the finger lifts.
    down(centre(job_->cameraButton));
    EXPECT_FALSE(touchesOn());
    EXPECT_TRUE(buttonsHidden());
    EXPECT_FALSE(job_->grid->visible());
    EXPECT_FALSE(job_->gridOpen) << "closed with the grid";
    up(centre(job_->cameraButton));
    auto captures = events("capture");
    ASSERT_EQ(captures.size(), size_t(photo));
    EXPECT_TRUE(std::get<bool>(captures.back().fields.at("ok")));
    double taken = captures.back().t;
    EXPECT_EQ(captures.back().str("file"), (data_ / "GalleryImageName.png").string());
    EXPECT_EQ(job_->pic->image(), (data_ / "GalleryImageName.png").string());
    EXPECT_EQ(job_->pic->size(), (eng::Size{960, 640}));
    until(taken + 3.5 - kFrame);
    EXPECT_FALSE(touchesOn());
    until(taken + 3.5);
    EXPECT_TRUE(touchesOn());
    auto snap = stepsSince(taken, taken + 3.5);
    EXPECT_NE(std::find(snap.begin(), snap.end(), Step{0, "snapShot.csb", "snap"}), snap.end());
    // The first photo is saved and the second closed without saving. The third, after the loop, is
    // saved again, so two save messages show that saving works more than once and that closing
    // sends none.
    eng::Node* button = photo == 1 ? job_->saveButton : job_->closeButton;
    tap(centre(button));
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(events("anim").back().str("name"), "snapOut");
  }
  tap(centre(job_->cameraButton));
  until(now() + 3.5);
  tap(centre(job_->saveButton));
  auto sent = this->sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), R"({"calling_method_name":"savePhoto"})"), 2);
  EXPECT_EQ(count("effect", "path", "sounds/save.mp3"), 2u);
  EXPECT_TRUE(events("error").empty());
}

// The close button presses in as it answers: back to scale 1.0 and tinted grey in 0.2 s, then
// up to 1.2 and white again in 0.2 s more.
TEST_F(RepairingTest, TheCloseButtonPressesInGreyAndComesBackLarger) {
  eng::install_frame_writer(engine());
  toDecoration();
  tap(centre(job_->cameraButton));
  until(now() + 3.5);
  eng::Node* cross = job_->closeButton;
  cross->set_scale(1.5f);  // so that the first scale shows
  down(centre(cross));
  double pressed = now() - kFrame;
  up(centre(cross));
  until(pressed + 0.2);
  EXPECT_FLOAT_EQ(cross->scale_x(), 1.0f);
  EXPECT_EQ(cross->color(), (eng::Color3{190, 190, 190}));
  until(pressed + 0.4);
  EXPECT_FLOAT_EQ(cross->scale_x(), 1.2f);
  EXPECT_FLOAT_EQ(cross->scale_y(), 1.2f);
  EXPECT_EQ(cross->color(), (eng::Color3{255, 255, 255}));
}

// Every change of what the grid shows stops the sounds playing, once for each slot it fills;
// a decoration button's own sound comes after.
TEST_F(RepairingTest, TheGridStopsTheEffectsOnEveryCategoryAndPageChange) {
  toDecoration();
  // Walks the trace by index instead of by time, since the stops and the button's sound can share
  // a frame and their order is what is compared.
  auto heard = [this](size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < trace_.size(); ++i) {
      if (trace_[i].ev == "stopEffects") out.push_back("stop");
      if (trace_[i].ev == "effect") out.push_back(trace_[i].str("path"));
    }
    return out;
  };
  // Three stops for the three slots of the grid; a page change has no sound of its own, while a
  // category button adds one after them.
  const std::vector<std::string> category = {"stop", "stop", "stop", "sounds/selection.mp3"},
                                 page = {"stop", "stop", "stop"};
  struct Case {
    const char* what;
    std::function<eng::Node*()> button;
    const std::vector<std::string>& heard;
  };
  const Case cases[] = {
      {"category 1", [this] { return job_->decoButtons[1]; }, category},
      {"next page", [this] { return job_->nextPage; }, page},
      {"category 3", [this] { return job_->decoButtons[3]; }, category},
      {"previous page", [this] { return job_->previousPage; }, page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t from = trace_.size();
    tap(centre(c.button()));
    EXPECT_EQ(heard(from), c.heard);
  }
}

// The page buttons lie on the grid: while it is hidden (before a category is chosen, or once a
// photo has closed it) a tap where they are turns no page and stops no sound.
TEST_F(RepairingTest, TheHiddenGridsPageButtonsTakeNoTouch) {
  eng::install_frame_writer(engine());
  toDecoration();
  auto tapPages = [this](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_FALSE(job_->grid->visible());
    int page = job_->page;
    size_t from = trace_.size();
    // The two taps would turn one page on and one page back, ending on the same page even if the
    // buttons answered. The absence of stopEffects events in the new part of the trace is
    // therefore the stronger sign.
    for (eng::Node* button : {job_->nextPage, job_->previousPage}) tap(centre(button));
    EXPECT_EQ(job_->page, page);
    for (size_t i = from; i < trace_.size(); ++i) EXPECT_NE(trace_[i].ev, "stopEffects");
  };
  tapPages("before a category is chosen");
  // Choosing a category opens the grid, and the camera hides it; saving brings back the buttons
  // but not the grid, which is the state the second round needs.
  tap(centre(job_->decoButtons[0]));
  tap(centre(job_->cameraButton));
  until(now() + 3.5);
  tap(centre(job_->saveButton));
  tapPages("after a photo closed the grid");
}

TEST_F(RepairingTest, AFailedPhotoBringsTheButtonsBackAndTouchesAFifthOfASecondLater) {
  toDecoration();  // no frame writer: every capture fails
  down(centre(job_->cameraButton));
  // One capture and no wait: the failure is known while the press is handled, so the controls are
  // back before the finger lifts. Touches stay off for 0.2 s, six frames, from the capture.
  ASSERT_EQ(events("capture").size(), 1u);
  double taken = events("capture").back().t;
  EXPECT_TRUE(buttonsShown()) << "brought back at once";
  up(centre(job_->cameraButton));
  until(taken + 0.2 - kFrame);
  EXPECT_FALSE(touchesOn());
  until(taken + 0.2);
  EXPECT_TRUE(touchesOn());
  EXPECT_EQ(count("anim", "file", "snapShot.csb"), 0u) << "no panel";
  tap(centre(job_->cameraButton));
  EXPECT_EQ(events("capture").size(), 2u) << "another try";
}

TEST_F(RepairingTest, NextAsksForTheVideoUntilItIsWatchedAndHomeWritesThree) {
  testing_support::StandInJobs standIns;
  until(2);
  // Two rounds on the same scene: the video request goes out on each press while the video has not
  // been watched, so after round n there are n of them.
  for (int n = 1; n <= 2; ++n) {
    down(job_->nextButton->position());
    EXPECT_TRUE(job_->touchSparkle->emitting()) << "the touch goes on past next";
    EXPECT_EQ(job_->touchSparkle->position(), job_->nextButton->position());
    up(job_->nextButton->position());
    auto sent = this->sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), R"({"calling_method_name":"callUnityAd30"})"),
              n);
  }
  EXPECT_EQ(events("scene").size(), 1u) << "stays";
  // Set here as if the video had been watched. After that the same button leaves for the next job
  // in place of asking.
  engine().store().set_bool("video30Viewed", true);
  seconds(0.2);
  tap(job_->nextButton->position());
  EXPECT_EQ(events("scene").back().str("class"), "StandInJob4");
  EXPECT_EQ(events("effect").back().str("path"), "sounds/selection.mp3");
}

TEST_F(RepairingTest, HomeLeavesForTheSelectionPointingAtTheBagLoadingJob) {
  until(kFirstTool);
  down(job_->homeButton->position());
  EXPECT_TRUE(job_->touchSparkle->emitting()) << "the touch goes on past home";
  EXPECT_EQ(job_->touchSparkle->position(), job_->homeButton->position());
  // Home acts on the press alone, with no lift. The default 0 would show if nothing had been
  // written.
  EXPECT_EQ(engine().store().get_int("HandPointerPosition", 0), 3);
  EXPECT_EQ(events("scene").back().str("class"), "GamePlaySceneSelection");
}

}  // namespace
