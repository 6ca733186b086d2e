// The train-interior job's panels: their openings, the landing tests and reactions of the
// gears, tray items, wires and keys, the colour grid (also in a layer shrunk for the
// banner), the tick, the snap-backs, and the key's way to the popup.
#include <gtest/gtest.h>

#include <functional>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "scenes/level_up.h"
#include "tests/jobs/traininner/traininner_fixture.h"

namespace {

using testing_support::TrainInnerTest;

// Plays the job to a chosen panel, touches its items and compares the recorded animations, sounds
// and bursts with tables of times. Panels are reached through playUpTo and openPanel, which first
// finish the panel named by openPanel_, so the loops over buttons 2 to 5 depend on running in
// ascending order. Where a time matters, the deciding touch goes straight to engine().touches()
// and now() is read before the next step; that reading is zero for the table that follows.
// Deadlines are often checked one frame early and again on time, which pins them to a single
// frame.
const std::string kRoot = "TrainInner.csb", kGear = "TrainInnerGear.csb",
                  kStaring = "TrainInnerStaring.csb", kWire = "TrainInnerWire.csb",
                  kKey = "TrainInnerKey.csb", kBack = "TrainInnerBack.csb";
// Node names as the burst events carry them. The corner burst belongs to a landed tray part or
// wire, the end burst to a landed gear, the tick, the last wire and the inserted key.
const char* const kCorner = "particles/dressExp.plist";
const char* const kEnd = "particles/DressUpEnd.plist";

using Panel = GamePlaySceneTrainInner::Panel GamePlaySceneTrainInner::*;

// Each case taps one panel button and checks the fade, the frame on which the first items are
// offered and the steps on the way. The cases share one run of the job, so each later case first
// finishes the panel of the one before.
TEST_F(TrainInnerTest, EachPanelFadesInAndOffersItsItemsOnTime) {
  struct Case {
    int button;
    Panel panel;
    double offered;  // waits are counted in whole frames: 2.3333 s is 70 of them
    std::vector<Step> steps;
    std::vector<int> items;  // offered then
  };
  // Times count from the tap. The gear panel offers its six gears together and the key panel its
  // three keys, while the tray and the wires offer item 0 alone because their items go in turn.
  // The tray comes later than the rest, at 115 frames or 3.8333 s, since "TrayCome" starts at 2.5
  // s.
  const Case cases[] = {
      {2,
       &GamePlaySceneTrainInner::gearPanel,
       2.5,
       {{2.5, kGear, "itemAni looped"}},
       {0, 1, 2, 3, 4, 5}},
      {3,
       &GamePlaySceneTrainInner::steeringPanel,
       115 * kFrame,
       {{2.5, kStaring, "TrayCome"}, {115 * kFrame, kStaring, "stringitemAni0 looped"}},
       {0}},
      {4,
       &GamePlaySceneTrainInner::wirePanel,
       70 * kFrame,
       {{70 * kFrame, kWire, "itemAni0 looped"}},
       {0}},
      {5,
       &GamePlaySceneTrainInner::keyPanel,
       70 * kFrame,
       {{70 * kFrame, kKey, "KeyAni looped"}},
       {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    playUpTo(c.button);
    steps(1);
    auto& panel = job_->*c.panel;
    EXPECT_EQ(panel.node->opacity(), 0);
    // The touch is sent by hand instead of through openPanel, because the tap's exact time is
    // needed as zero for the waits and the table.
    engine().touches().begin(centre(job_->buttonBar.items[c.button]));
    double tapped = now();
    // openPanel would have set this. Without it the next case's playUpTo would not know that this
    // panel is open and would wait for a button that never comes.
    openPanel_ = c.button;
    steps(1);
    engine().touches().end(centre(job_->buttonBar.items[c.button]));
    until(tapped + 2);
    EXPECT_EQ(panel.node->opacity(), 255);
    // One frame before the offer the first item must still refuse, so an offer that comes too
    // early fails here.
    until(tapped + c.offered - kFrame);
    EXPECT_FALSE(panel.itemAvailable[size_t(c.items[0])]);
    until(tapped + c.offered);
    // Compares the whole panel, so an item offered out of turn fails as well as one that is
    // missing.
    for (int k = 0; k < panel.size(); ++k)
      EXPECT_EQ(panel.itemAvailable[size_t(k)],
                std::find(c.items.begin(), c.items.end(), k) != c.items.end())
          << k;
    // The tap's own steps are the same for the four buttons apart from the number, so they are
    // built here and the case's steps follow them in time order.
    std::vector<Step> expected = {{0, "effect", "sounds/selection.mp3"},
                                  {0, kRoot, "btnEmpty" + std::to_string(c.button)}};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    expectSteps(stepsSince(tapped, tapped + c.offered), expected);
  }
}

// Follows gear 2 from touch to the end of its reaction. Its place starts hidden and partly
// transparent, shows while the gear is held, and turns fully opaque when the gear lands.
TEST_F(TrainInnerTest, AGearLandsWithTheFingerInItsPlaceWhichShowsOnlyWhileItIsHeld) {
  openPanel(2);
  auto& gears = job_->gearPanel;
  until([&] { return gears.itemAvailable[2]; });
  eng::Node* place = gears.targets[2];
  EXPECT_FALSE(place->visible());
  EXPECT_LT(place->opacity(), 255);
  // The box is in the layer's space, so points taken from it go through screen() before they are
  // used as touches.
  eng::Rect box = place->bounds();
  down(centre(gears.items[2]));
  EXPECT_TRUE(place->visible());
  EXPECT_FALSE(place->visible() && gears.targets[1]->visible()) << "only its own place";
  // Two units left of the place is outside for the finger, although the gear's picture already
  // covers part of it. The gear must stay in the drag, which shows that the finger decides and not
  // the overlap.
  move(screen({box.min_x() - 2, box.center().y}));  // the gear overlaps, the finger is out
  EXPECT_TRUE(gears.itemDragging[2]);
  // Sent without the stepping helper, so that landed is the time of the move that lands the gear.
  engine().touches().move(screen(box.center()));
  double landed = now();
  steps(1);
  EXPECT_FALSE(gears.itemDragging[2]);
  EXPECT_FALSE(gears.itemAvailable[2]);
  EXPECT_FALSE(gears.items[2]->visible());
  EXPECT_EQ(place->opacity(), 255);
  EXPECT_TRUE(job_->gearPlaced[2]);
  EXPECT_EQ(job_->gearStar->position(), job_->shadowPosition[2]);
  EXPECT_FALSE(job_->busy) << "a gear landing leaves touches open";
  up(screen(box.center()));
  // The reaction lasts 3 s: star and sound at once, end burst after 1 s, and the waiting loop
  // again at 3 s because other gears are still to be placed.
  until(landed + 3);
  expectSteps(stepsSince(landed, landed + 3), {
                                                  {0, "particle", "star"},
                                                  {0, "effect", "sounds/gear-on.mp3"},
                                                  {1, "particle", kEnd},
                                                  {1, "effect", "sounds/BagPutting/"},
                                                  {3, kGear, "itemAni looped"},
                                              });
}

// A gear leaves touches open, so a quick player can place all six while the first reaction still
// runs. Each landing has its own check 3 s later, and only the first of these may close the panel.
TEST_F(TrainInnerTest, GearsLandingDuringEachOthersReactionsCloseThePanelOnce) {
  openPanel(2);
  auto& gears = job_->gearPanel;
  until([&] { return gears.itemAvailable[0]; });
  double first = 0;
  for (int k = 0; k < 6; ++k) {
    // The landing time of gear 0 is kept because the closing is counted from it: "GearMove" 3 s
    // later and button 3 another 4 s after that, at 7 s.
    double at = dropOnto(gears.items[k], centre(gears.targets[k]));
    if (k == 0) first = at;
  }
  ASSERT_LT(now() - first, 3) << "all six within the first one's reaction";
  until(first + 3 - kFrame);
  EXPECT_EQ(count("anim", "name", "GearMove"), 0u);
  until(first + 3);
  // The flag of gear 0 is cleared when the panel closes, so the checks of the later landings no
  // longer find a full set and do not close it again.
  EXPECT_FALSE(job_->gearPlaced[0]) << "the latch";
  until(first + 7);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[3]);
  // Runs well past the checks of the other five gears, so a second closing would show up in the
  // counts below.
  seconds(6);
  EXPECT_EQ(count("anim", "name", "GearMove"), 2u) << "once on the root, once on the panel";
  EXPECT_EQ(count("anim", "name", "btnAni3"), 1u);
  EXPECT_EQ(job_->gearPanel.node->opacity(), 0);
  auto closing = stepsSince(first + 3, first + 7);
  EXPECT_EQ(closing.front(), (Step{0, kRoot, "GearMove"}));
  EXPECT_EQ(closing[1], (Step{0, kGear, "GearMove"}));
  EXPECT_EQ(closing.back(), (Step{4, kRoot, "btnAni3 looped"}));
  // The later landings' checks leave the panel alone: its "GearMove" turns for all its 3 s.
  std::vector<Step> panel;
  // Keeps the gear panel's own animations only. An "itemAni looped" from a later landing would
  // appear here and cut the turning gears short.
  for (auto& step : closing)
    if (std::get<1>(step) == kGear) panel.push_back(step);
  EXPECT_EQ(panel, (std::vector<Step>{{0, kGear, "GearMove"}}));
}

// Covers the order of the two tray parts, the finger rule for landing and the timing of both
// reactions. The first part ends in the offer of the second after 5.5 s, the second in the tick
// after 5 s.
TEST_F(TrainInnerTest, TheTrayItemsLandInTurnAndBothFireTheCornerBurstAtTheTray) {
  playUpTo(3);
  openPanel(3);
  auto& tray = job_->steeringPanel;
  until([&] { return tray.itemAvailable[0]; });
  EXPECT_EQ(tray.itemHome[0], (eng::Vec2{458.27f, 366.74f}));
  EXPECT_EQ(tray.itemHome[1], (eng::Vec2{305.32f, 98.24f}));
  EXPECT_EQ(tray.items[0]->position(), tray.itemHome[0]);
  EXPECT_EQ(tray.items[1]->position(), tray.itemHome[1]);
  // Item 1 waits for item 0.
  drag(centre(tray.items[1]), centre(tray.targets[1]));
  EXPECT_EQ(tray.items[1]->position(), tray.itemHome[1]);
  EXPECT_EQ(count("anim", "name", "stringDrop1"), 0u);

  // The place's box is taken in the layer's space. As with a gear, the finger two units outside
  // must not land the part, and the same finger at the centre must.
  eng::Rect place = tray.targets[0]->bounds();
  down(centre(tray.items[0]));
  move(screen({place.min_x() - 2, place.center().y}));  // the part overlaps, the finger is out
  EXPECT_TRUE(tray.itemDragging[0]) << "the finger must be inside the place";
  engine().touches().move(screen(place.center()));
  double first = now();
  steps(1);
  up(screen(place.center()));
  // Unlike a gear, a landed tray part closes the job to touches while it reacts.
  EXPECT_TRUE(job_->busy);
  until(first + 5.5);
  EXPECT_TRUE(tray.itemAvailable[1]);
  expectSteps(stepsSince(first, first + 5.5), {
                                                  {0, kStaring, "stringDrop0"},
                                                  {0, "effect", "sounds/drag-items.mp3"},
                                                  {1, "particle", kCorner},
                                                  {1, "effect", "sounds/BagPutting/"},
                                                  {3, kStaring, "TrayOut0"},
                                                  {5.5, kStaring, "stringitemAni1 looped"},
                                              });
  EXPECT_EQ(job_->cornerBurst->position(), (eng::Vec2{458.27f, 366.74f}));
  // Moved away on purpose: the second landing must put the burst back itself. Otherwise the
  // position check at the end would pass on what the first landing left behind.
  job_->cornerBurst->set_position({0, 0});

  double second = dropOnto(tray.items[1], centre(tray.targets[1]));
  // The grid starts to come at 4 s, but the tick is neither shown nor ready until 5 s.
  until(second + 5 - kFrame);
  EXPECT_FALSE(job_->tickReady);
  EXPECT_FALSE(job_->tickButton->visible());
  until(second + 5);
  EXPECT_TRUE(job_->tickReady);
  EXPECT_TRUE(job_->tickButton->visible());
  EXPECT_FALSE(job_->busy);
  expectSteps(stepsSince(second, second + 5), {
                                                  {0, kStaring, "stringDrop1"},
                                                  {0, "effect", "sounds/drag-items.mp3"},
                                                  {1, "particle", kCorner},
                                                  {1, "effect", "sounds/BagPutting/"},
                                                  {3, kStaring, "TrayOut1"},
                                                  {4, kStaring, "gridCome"},
                                              });
  EXPECT_EQ(job_->cornerBurst->position(), (eng::Vec2{458.27f, 366.74f}));
}

// Two separate conditions guard the tick, its visibility and tickReady. The test shows the button
// by hand before the grid has come and after the tick was used, so that only tickReady can refuse
// the tap.
TEST_F(TrainInnerTest, TheTickAnswersOnlyOnceTheGridHasComeAndOnlyOnce) {
  playUpTo(3);
  openPanel(3);
  auto& tray = job_->steeringPanel;
  until([&] { return tray.itemAvailable[0]; });
  // Shown early by hand, the tick still waits for the grid.
  job_->tickButton->set_visible(true);
  tap(centre(job_->tickButton));
  EXPECT_EQ(count("anim", "name", "gridOut"), 0u);
  job_->tickButton->set_visible(false);
  placeTrayItems();
  until([&] { return job_->tickReady; });
  // Sent by hand so that ticked is the exact time of the tap, the zero for the fade and the table.
  engine().touches().begin(centre(job_->tickButton));
  double ticked = now();
  steps(1);
  engine().touches().end(centre(job_->tickButton));
  EXPECT_FALSE(job_->tickReady);
  EXPECT_FALSE(job_->tickButton->visible());
  EXPECT_TRUE(job_->busy);
  // At 3 s the panel is still opaque, with one unit of tolerance for a fade that is just starting.
  // It is gone by 5 s, when button 4 is offered.
  until(ticked + 3);
  EXPECT_NEAR(job_->steeringPanel.node->opacity(), 255, 1);
  until(ticked + 5);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[4]);
  EXPECT_EQ(job_->steeringPanel.node->opacity(), 0);
  job_->tickButton->set_visible(true);
  tap(centre(job_->tickButton));
  EXPECT_EQ(count("anim", "name", "gridOut"), 1u);
  expectSteps(stepsSince(ticked, ticked + 5), {
                                                  {0, kStaring, "gridOut"},
                                                  {1, "particle", kEnd},
                                                  {1, "effect", "sounds/ShoppingExp/"},
                                                  {5, kRoot, "btnAni4 looped"},
                                              });
}

class TrainInnerColourTest : public TrainInnerTest {
 protected:
  // The steering panel as the grid has come in.
  void showGrid() {
    // The tray parts must land before the grid comes, and tickReady is the sign that it has
    // arrived.
    playUpTo(3);
    openPanel(3);
    placeTrayItems();
    until([&] { return job_->tickReady; });
  }
  std::string wheel() const { return job_->newWheel->image(); }
  std::string cab() const { return job_->steeringWheel->image(); }
};

// Taps the cells in index order and checks both pictures in the frame of the tap. The files are
// numbered from one, so cell 0 paints "stairing/1.png".
TEST_F(TrainInnerColourTest, EachCellPaintsBothWheelsItsColourWithASoundHalfASecondLater) {
  showGrid();
  for (int j = 0; j < GamePlaySceneTrainInner::kColours; ++j) {
    SCOPED_TRACE("colour " + std::to_string(j));
    engine().touches().begin(centre(job_->colourCells[j]));
    double tapped = now();
    steps(1);
    engine().touches().end(centre(job_->colourCells[j]));
    std::string picture = "stairing/" + std::to_string(j + 1) + ".png";
    EXPECT_EQ(wheel(), picture);
    EXPECT_EQ(cab(), picture);
    // The picture must also exist among the assets; equal names alone would not show that.
    EXPECT_TRUE(engine().files().find(picture));
    // Waiting for the sound here keeps it out of the next colour's window.
    until(tapped + 0.5);
    // The window opens one frame after the tap and leaves out what the tap itself starts. The
    // sound due 0.5 s after the tap is therefore listed at 0.5 - 1/30, about 0.467 s.
    expectSteps(stepsSince(tapped + kFrame, tapped + 0.5),
                {{0.5 - kFrame, "effect", "sounds/DragWheel/"}});
  }
  EXPECT_TRUE(job_->tickReady) << "a colour does not take the tick's place";
}

TEST_F(TrainInnerColourTest, CellsAnswerBeforeTheGridComesAndOverlappingOnesLeaveTheLast) {
  // Before the panel opens the grid waits beyond the right edge; a touch there still hits.
  until(1);
  tap(centre(job_->colourCells[2]));
  EXPECT_EQ(wheel(), "stairing/3.png");
  EXPECT_EQ(cab(), "stairing/3.png");
  seconds(0.5);
  // The sound is one of two random variants, so both files are counted together.
  size_t sounds = count("effect", "path", "sounds/DragWheel/0.mp3") +
                  count("effect", "path", "sounds/DragWheel/1.mp3");
  EXPECT_EQ(sounds, 1u);
  // Cell 5 now lies on cell 1, so one tap hits both. Cell 5 paints last and leaves
  // "stairing/6.png", and the sounds grow by two, from one to three.
  job_->colourCells[5]->set_position(job_->colourCells[1]->position());
  tap(centre(job_->colourCells[1]));
  EXPECT_EQ(wheel(), "stairing/6.png");
  seconds(0.5);
  sounds = count("effect", "path", "sounds/DragWheel/0.mp3") +
           count("effect", "path", "sounds/DragWheel/1.mp3");
  EXPECT_EQ(sounds, 3u) << "one for each cell hit";
}

// The banner room shrinks the layer on one axis: the cells are still found where they are
// drawn, and not where they would be in the unshrunk layer.
TEST_F(TrainInnerColourTest, CellsAreHitWhereTheyAreDrawnInALayerShrunkForTheBanner) {
  // The grid is brought in at full size and the layer shrunk afterwards, so the cells must be
  // found by their current scale and not by boxes stored earlier.
  showGrid();
  engine().store().set_bool("scaleY", true);
  engine().store().set_int("adData", 192);
  engine().view().frame = {960, 640};
  // Applies the stored values to the layer. With a frame 640 high and 192 taken off, 448 / 640
  // gives the 0.7 asserted for the height; the width stays at 1.
  job_->setSceneScale(job_);
  ASSERT_FLOAT_EQ(job_->scale_y(), 0.7f);
  ASSERT_FLOAT_EQ(job_->scale_x(), 1.0f);
  for (int j = 0; j < GamePlaySceneTrainInner::kColours; ++j) {
    tap(centre(job_->colourCells[j]));
    EXPECT_EQ(wheel(), "stairing/" + std::to_string(j + 1) + ".png") << j;
  }
  EXPECT_EQ(cab(), "stairing/6.png");
  // Where cell 4's centre lies in the layer's own space, taken as a screen point, is drawn
  // higher up: that is not cell 4.
  eng::Node* cell = job_->colourCells[4];
  // Undoes the layer's scale: a height of 350 on the screen becomes 500 in the layer at 0.7.
  eng::Vec2 unshrunk = job_->to_local(centre(cell));
  // The two points must be more than one cell height apart, or the tap below could still touch the
  // drawn cell and prove nothing.
  ASSERT_GT(unshrunk.y - centre(cell).y, cell->world_bounds().size.h);
  tap(unshrunk);
  // The loop left colour 6 on the wheel, so picture 5 can appear here only if cell 4 was hit.
  EXPECT_NE(wheel(), "stairing/5.png");
  // The tick and the tray's own tests run in the layer's space and agree.
  tap(centre(job_->tickButton));
  EXPECT_FALSE(job_->tickReady);
}

// Checks that a wire out of turn flies back, that the finger must be inside the socket, and how
// the last wire's reaction differs from the first one's.
TEST_F(TrainInnerTest, WiresJoinInTurnAndTheLastLightsTheMapAndOffersTheKey) {
  playUpTo(4);
  openPanel(4);
  auto& wires = job_->wirePanel;
  until([&] { return wires.itemAvailable[0]; });
  drag(centre(wires.items[1]), centre(wires.targets[1]));
  EXPECT_EQ(wires.items[1]->position(), wires.itemHome[1]) << "wire 1 waits for wire 0";
  EXPECT_EQ(count("anim", "name", "itemDrop1"), 0u);
  eng::Rect box = wires.targets[0]->bounds();
  down(centre(wires.items[0]));
  // Two units beyond the right edge does not join the wire; two units inside it, a little further
  // down, does. The finger's point is tested against the edge itself.
  move(screen({box.max_x() + 2, box.center().y}));
  EXPECT_TRUE(wires.itemDragging[0]) << "the finger must be inside the socket";
  engine().touches().move(screen({box.max_x() - 2, box.center().y}));
  double first = now();
  steps(1);
  up(centre(wires.targets[0]));
  until(first + 1);
  EXPECT_TRUE(wires.itemAvailable[1]);
  EXPECT_FALSE(job_->busy);
  // For a wire the burst goes to the socket just joined, while the tray uses one fixed point for
  // both parts.
  EXPECT_EQ(job_->cornerBurst->position(), wires.targets[0]->position());
  expectSteps(stepsSince(first, first + 1), {
                                                {0, kWire, "itemDrop0"},
                                                {0, "effect", "sounds/wire-joined.mp3"},
                                                {1, "particle", kCorner},
                                                {1, "effect", "sounds/when-wires-joined.mp3"},
                                                {1, kWire, "itemAni1 looped"},
                                            });
  dropOnto(wires.items[1], centre(wires.targets[1]));
  until([&] { return wires.itemAvailable[2]; });
  // The last wire has no successor to offer. At 1 s it adds the end burst and starts the map, then
  // the panel fades and button 5 comes at 5 s.
  double last = dropOnto(wires.items[2], centre(wires.targets[2]));
  until(last + 5);
  EXPECT_TRUE(job_->buttonBar.itemAvailable[5]);
  EXPECT_EQ(job_->wirePanel.node->opacity(), 0);
  expectSteps(stepsSince(last, last + 5), {
                                              {0, kWire, "itemDrop2"},
                                              {0, "effect", "sounds/wire-joined.mp3"},
                                              {1, "particle", kCorner},
                                              {1, "effect", "sounds/when-wires-joined.mp3"},
                                              {1, "particle", kEnd},
                                              {1, kBack, "MapAni looped"},
                                              {1, "effect", "sounds/BagPutting/"},
                                              {5, kRoot, "btnAni5 looped"},
                                          });
}

// Keys land by another rule than gears, tray parts and wires: the key's box has to touch the
// keyhole and the finger may stay outside. Keys 0 and 1 are refused even when dropped on its
// centre.
TEST_F(TrainInnerTest, OnlyKeyTwoFitsAndItsBoxTouchingTheKeyholeIsEnough) {
  playUpTo(5);
  openPanel(5);
  auto& keys = job_->keyPanel;
  until([&] { return keys.itemAvailable[2]; });
  eng::Vec2 hole = centre(job_->keyhole);
  for (int k : {0, 1}) {
    SCOPED_TRACE("key " + std::to_string(k));
    // A refused key keeps the job busy for a while after its drop, and a touch in that time would
    // be ignored.
    until([&] { return !job_->busy; });
    drag(centre(keys.items[k]), hole);
    EXPECT_EQ(count("anim", "name", "KeyInsert"), 0u);
    seconds(0.3);
    EXPECT_EQ(keys.items[k]->position(), keys.itemHome[k]) << "flies back";
  }
  until([&] { return !job_->busy; });
  // Key 2 held beside the keyhole, its box just over the keyhole's edge.
  eng::Rect keyhole = job_->keyhole->bounds();
  down(centre(keys.items[2]));
  steps(10);  // the touch's settle is over
  // Half the key's height is measured after the settle, when the key has its resting size.
  float half = keys.items[2]->bounds().size.h / 2;
  // Puts the key's centre below the keyhole so that the top of its box reaches two units over the
  // lower edge. With a half height of 40 the centre lies 38 under the edge.
  engine().touches().move(screen({keyhole.center().x, keyhole.min_y() - half + 2}));
  EXPECT_FALSE(keyhole.contains(job_->touchSparkle->position()));
  double inserted = now();
  steps(1);
  EXPECT_FALSE(job_->keyhole->visible());
  EXPECT_FALSE(keys.items[2]->visible());
  // The insertion ends the choice for the two wrong keys as well, so none can be picked up during
  // the ending.
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(keys.itemAvailable[k] || keys.itemDragging[k]);
  up(hole);
  // The completion is due 7 s after the insertion, and its sound must not be heard a frame sooner.
  until(inserted + 7 - kFrame);
  EXPECT_EQ(count("effect", "path", "sounds/completion-sound-1.mp3"), 0u);
  until(inserted + 7);
  expectSteps(stepsSince(inserted, inserted + 7),
              {
                  {0, kKey, "KeyInsert"},
                  {0, "effect", "sounds/key-sound.mp3"},
                  {3, "particle", kEnd},
                  {3, "effect", "sounds/keyapply.mp3"},
                  {5, kRoot, "RemoveButton"},
                  {6, "effect", "sounds/train-sound.mp3"},
                  {6, kBack, "trainRun looped"},
                  {6, kRoot, "StaringAni looped"},
                  {7, "particle", "Complation"},
                  {7, "effect", "sounds/completion-sound-1.mp3"},
                  // the popup's reward starts at once
                  {7, "effect", "sounds/when-sparkles-drop.mp3"},
                  {7, "levelUpMenu.csb", "ToyRewardGiven"},
              });
  EXPECT_EQ(job_->keyPanel.node->opacity(), 0);
  // The map that lit up with the wires goes on while the countryside passes.
  EXPECT_TRUE(job_->firstBackTimeline->playing());
  EXPECT_TRUE(job_->secondBackTimeline->playing());
}

// Looks at the state left after the ending: the popup's level, layer and hidden buttons, the
// pulsing home button, and the job's items, which must all be closed.
TEST_F(TrainInnerTest, TheCompletionOpensThePopupForJobFiveWithoutItsButtonsAndPulsesHome) {
  playUpTo(5);
  openPanel(5);
  until([&] { return job_->keyPanel.itemAvailable[2]; });
  double inserted = dropOnto(job_->keyPanel.items[2], centre(job_->keyhole));
  until(inserted + 7);
  LevelUp* popup = nullptr;
  // The job adds the popup to itself as a child, so it is found by its type.
  for (auto& child : job_->children())
    if (auto* p = dynamic_cast<LevelUp*>(child.get())) popup = p;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->level, 5);
  EXPECT_EQ(popup->z_order(), 10);
  for (eng::Node* b : {popup->homeBtn, popup->nextBtn, popup->replayBtn})
    EXPECT_FALSE(b->visible());
  EXPECT_FALSE(job_->busy);
  EXPECT_FALSE(job_->soundMenu->visible());
  EXPECT_NE(job_->nextButton->scale_x(), 0) << "next stays";
  // Both start outside the expected range, so the first frame replaces them.
  float low = 2, high = 0;
  // Samples 60 frames, or 2 s, and takes the extremes, so the check does not depend on where in
  // the pulse it begins.
  for (int f = 0; f < 60; ++f, steps(1)) {
    low = std::min(low, job_->homeButton->scale_x());
    high = std::max(high, job_->homeButton->scale_x());
  }
  EXPECT_NEAR(high, 1.1f, 0.01f);
  EXPECT_NEAR(low, 1.0f, 0.01f);
  // Nothing of the job answers any more but home and next.
  for (int i = 0; i < GamePlaySceneTrainInner::kButtons; ++i)
    EXPECT_FALSE(job_->buttonBar.itemAvailable[i]);
  for (auto* panel : {&job_->gearPanel, &job_->steeringPanel, &job_->wirePanel, &job_->keyPanel})
    for (int k = 0; k < panel->size(); ++k) EXPECT_FALSE(panel->itemAvailable[k]);
  EXPECT_TRUE(events("error").empty());
}

// Every kind of item let go away from its target: home in 0.3 s, touches refused for 0.5 s,
// its waiting animation looping again.
TEST_F(TrainInnerTest, APanelItemLetGoFliesHomeAndWaitsAgain) {
  struct Case {
    int button;
    Panel panel;
    int item;
    Step hint;
  };
  // Gear 4 and key 1 are not the first of their panels, since these offer several items at once.
  // The tray and the wires can only give item 0 here.
  const Case cases[] = {
      {2, &GamePlaySceneTrainInner::gearPanel, 4, {0.5, kGear, "itemAni looped"}},
      {3, &GamePlaySceneTrainInner::steeringPanel, 0, {0.5, kStaring, "stringitemAni0 looped"}},
      {4, &GamePlaySceneTrainInner::wirePanel, 0, {0.5, kWire, "itemAni0 looped"}},
      {5, &GamePlaySceneTrainInner::keyPanel, 1, {0.5, kKey, "KeyAni looped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    // Also finishes the panel of the case before, including the item that flew home there.
    openPanel(c.button);
    auto& panel = job_->*c.panel;
    until([&] { return panel.itemAvailable[size_t(c.item)]; });
    eng::Node* item = panel.items[size_t(c.item)];
    eng::Vec2 home = panel.itemHome[size_t(c.item)];
    down(centre(item));
    move({900, 600});
    // The touch is cancelled instead of lifted; the item must fly home all the same.
    engine().touches().cancel({900, 600});
    double released = now();
    steps(1);
    EXPECT_TRUE(job_->busy);
    if (c.button == 2) {
      EXPECT_FALSE(panel.targets[size_t(c.item)]->visible()) << "its place hides";
    }
    expectFlyBack(*item, home, released, job_->busy);
    EXPECT_TRUE(panel.itemAvailable[size_t(c.item)]);
    auto after = stepsSince(released, released + 0.5);
    // Guards the index below, which would wrap round if fewer than two steps were recorded.
    ASSERT_GE(after.size(), 2u);
    // The last two steps come in this order: the effects stop first, then the waiting animation
    // starts again.
    EXPECT_EQ(after[after.size() - 2], (Step{0.5, "stop", ""}));
    EXPECT_EQ(after.back(), c.hint);
  }
}

}  // namespace
