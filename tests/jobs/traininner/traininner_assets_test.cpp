// The train-interior job's scene files and pictures against what the job does with them: the
// nodes and animations it uses, how things start (opaque dirt, transparent panels, hidden
// tick and gear places), buttons that arrive in their column, animations that never move
// an item the finger holds, panels that look right after each step in the job's order, and
// six wheels of six colours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/timeline.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/scene_checks.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Timeline;
using eng::Vec2;
using testing_support::FileNames;
using testing_support::joined;
using testing_support::numbered;

// Returned as a reference to a function-local static, so the table is built on the first call and
// the reference stays good for the rest of the run. A row pairs one scene file with the node names
// that must be found in it, so a node renamed in a scene has to be renamed here too.
const std::vector<FileNames>& looked_up_nodes() {
  static const std::vector<FileNames> table = {
      {"TrainInner.csb",
       joined({{"BackBg", "stairing1", "Complation", "gearBg", "StaringBg", "wireBg", "keyBg"},
               numbered("btn", 0, 5)})},
      {"TrainInnerBack.csb", {"dust1", "dustpar"}},
      {"TrainInnerGear.csb", joined({{"star"}, numbered("item", 0, 5), numbered("shadow", 0, 5)})},
      {"TrainInnerStaring.csb",
       joined(
           {{"colourgrid", "tickbtn"}, numbered("stringitem", 0, 1), numbered("dummyitem", 0, 1)})},
      {"TrainInnerWire.csb", joined({numbered("item", 0, 2), numbered("dummy", 0, 2)})},
      {"TrainInnerKey.csb", joined({{"shadow0"}, numbered("key", 0, 2)})},
  };
  return table;
}

// Clips per scene file, in the same row shape as looked_up_nodes(). The order within a row carries
// no meaning; the order of play is spelled out in the tests that step through the panels.
const std::vector<FileNames>& played_animations() {
  static const std::vector<FileNames> table = {
      {"TrainInner.csb",
       joined({{"ShowerWorking", "ButtonCome", "GearMove", "RemoveButton", "StaringAni"},
               numbered("btnAni", 0, 5),
               numbered("btnEmpty", 0, 5)})},
      {"TrainInnerBack.csb", {"MapAni", "trainRun"}},
      {"TrainInnerGear.csb", {"itemAni", "itemEmpty", "GearMove"}},
      {"TrainInnerStaring.csb", joined({{"TrayCome", "TrayOut0", "TrayOut1", "gridCome", "gridOut"},
                                        numbered("stringitemAni", 0, 1),
                                        numbered("stringitemEmpty", 0, 1),
                                        numbered("stringDrop", 0, 1)})},
      {"TrainInnerWire.csb", joined({numbered("itemAni", 0, 2), numbered("itemEmpty", 0, 2),
                                     numbered("itemDrop", 0, 2)})},
      {"TrainInnerKey.csb", {"KeyAni", "KeyEmpty", "KeyInsert"}},
  };
  return table;
}

const Rect kScreen{{0, 0}, {960, 640}};

// Touching edges count as inside: a box whose max_x is exactly 960 still lies in kScreen, one
// reaching 960.5 does not.
bool inside(const Rect& outer, const Rect& r) {
  return r.min_x() >= outer.min_x() && r.max_x() <= outer.max_x() && r.min_y() >= outer.min_y() &&
         r.max_y() <= outer.max_y();
}

// Compares each axis on its own, with room for float rounding: 661.385 against 661.39 passes,
// 661.41 fails.
bool near(Vec2 a, Vec2 b) {
  return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

class TrainInnerAssetsTest : public testing_support::GameTest {
 protected:
  // Plays `name` once to its end, stepping the timeline as the game clock does.
  static void play_through(Timeline* t, Node& owner, const std::string& name) {
    t->play(name, false);
    // Steps of 1/30 s, with a cap of 10000 steps, about 333 s of game time, so that a clip which
    // does not finish cannot hang the test run.
    for (int i = 0; i < 10000 && t->playing(); ++i) t->step(owner, 1.0 / 30);
  }
  static Node* at(Node& root, const std::string& name) {
    Node* n = root.find(name);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. A
    // missing node is named in the output and null is still returned, so callers may use the
    // result unchecked only for names that must exist.
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // Reads the clip names from the file itself, so a clip added to a scene is covered without
  // touching played_animations(). An unreadable file is reported and gives an empty list.
  static std::vector<std::string> clips(const char* file) {
    std::vector<std::string> names;
    auto data = eng::read_scene_file(file);
    EXPECT_TRUE(data) << file;
    if (data)
      for (auto& c : data->clips) names.push_back(c.name);
    return names;
  }
};

TEST_F(TrainInnerAssetsTest, NodesTheJobLooksUpAreInTheirFiles) {
  for (auto& row : looked_up_nodes()) {
    auto root = eng::load_scene_file(row.file);
    for (auto& name : row.names) EXPECT_NE(root->find(name), nullptr) << row.file << ": " << name;
  }
  auto steering = eng::load_scene_file("TrainInnerStaring.csb");
  Node* grid = at(*steering, "colourgrid");
  // The colour cells are asked of the grid and not of the root, as a cell has to belong to the
  // board.
  for (auto& cell : numbered("colour", 0, 5)) EXPECT_NE(grid->child(cell), nullptr) << cell;
  // Finding the names is not enough: an error event logged while the files load fails the test as
  // well.
  EXPECT_TRUE(events("error").empty());
}

TEST_F(TrainInnerAssetsTest, AnimationsTheJobPlaysExistAndEveryKeyLiesInOne) {
  testing_support::expectAnimationsAndReachableKeys(played_animations());
}

TEST_F(TrainInnerAssetsTest, EverythingStartsAsTheJobExpects) {
  auto root = eng::load_scene_file("TrainInner.csb");
  auto* main = Timeline::attach(*root, "TrainInner.csb");
  main->hold(0);
  // dust1 and dustpar are listed under TrainInnerBack.csb yet found from the root, because that
  // scene sits under BackBg. Its clips belong to its own file, so it needs a timeline of its own
  // besides the root's, and the panels below are handled the same way.
  auto* back = Timeline::attach(*at(*root, "BackBg"), "TrainInnerBack.csb");
  back->hold(0);
  EXPECT_EQ(at(*root, "dust1")->opacity(), 255);
  EXPECT_FALSE(at(*root, "dustpar")->visible());
  EXPECT_TRUE(near(at(*root, "btn0")->position(), {661.39f, 198.66f}));
  for (auto* panel : {"gearBg", "StaringBg", "wireBg", "keyBg"}) {
    Node* n = at(*root, panel);
    EXPECT_EQ(n->opacity(), 0) << panel;
    // The panels' space is the layer's.
    EXPECT_TRUE(near(n->position(), {0, 0}) && near(n->anchor(), {0, 0})) << panel;
    // With the origin as position and anchor and a scale of 1, a point such as (480, 330) has the
    // same numbers in the panel and in the layer. A panel therefore waits at full size and is
    // hidden by its opacity alone.
    EXPECT_EQ(n->scale_x(), 1) << panel;
    EXPECT_EQ(n->scale_y(), 1) << panel;
    EXPECT_EQ(n->size(), (eng::Size{960, 640})) << panel;
  }
  Node* gears = at(*root, "gearBg");
  Timeline::attach(*gears, "TrainInnerGear.csb")->hold(0);
  for (auto& place : numbered("shadow", 0, 5)) {
    EXPECT_FALSE(gears->find(place)->visible()) << place;
    EXPECT_LT(gears->find(place)->opacity(), 255) << place;
  }
  Node* steering = at(*root, "StaringBg");
  Timeline::attach(*steering, "TrainInnerStaring.csb")->hold(0);
  EXPECT_FALSE(at(*steering, "tickbtn")->visible());
  EXPECT_FALSE(at(*steering, "colourgrid")->world_bounds().intersects(kScreen))
      << "the paint board waits out of sight";
  Node* keys = at(*root, "keyBg");
  Timeline::attach(*keys, "TrainInnerKey.csb")->hold(0);
  // The two boxes start apart, so bringing key2 onto shadow0 takes a move.
  EXPECT_FALSE(at(*keys, "key2")->bounds().intersects(at(*keys, "shadow0")->bounds()));
}

TEST_F(TrainInnerAssetsTest, TheButtonsComeIntoTheirColumnWithinTwoSecondsAndLeaveAtTheEnd) {
  auto root = eng::load_scene_file("TrainInner.csb");
  auto* main = Timeline::attach(*root, "TrainInner.csb");
  main->hold(0);
  auto buttons = numbered("btn", 1, 5);
  for (auto& b : buttons) EXPECT_FALSE(at(*root, b)->bounds().intersects(kScreen)) << b;
  auto data = eng::read_scene_file("TrainInner.csb");
  ASSERT_TRUE(data);
  for (auto& c : data->clips)
    if (c.name == "ButtonCome") {
      // At 30 frames a second 2 s are 60 frames, so a span of 59 passes and one of 60 fails.
      EXPECT_LT(c.last - c.first, 60u) << "over before its 2 s";
    }
  play_through(main, *root, "ButtonCome");
  // Index i holds button i + 1, as btn0 is left out of the list. Each box is compared with btn0
  // and with the button before it, its neighbour in the column; btn1 at index 0 has no such
  // neighbour.
  for (size_t i = 0; i < buttons.size(); ++i) {
    Rect box = at(*root, buttons[i])->bounds();
    EXPECT_TRUE(inside(kScreen, box)) << buttons[i];
    EXPECT_FALSE(box.intersects(at(*root, "btn0")->bounds())) << buttons[i];
    if (i) {
      EXPECT_FALSE(box.intersects(at(*root, buttons[i - 1])->bounds())) << buttons[i];
    }
  }
  // Played on the same tree straight after the buttons were seen on screen, so finding them
  // outside afterwards shows that this clip took them away.
  play_through(main, *root, "RemoveButton");
  for (auto& b : buttons) EXPECT_FALSE(at(*root, b)->bounds().intersects(kScreen)) << b;
}

// No animation moves what the finger may hold: the sponge and the panel items, except the
// tray parts in their own coming and drop (played while they are not held).
TEST_F(TrainInnerAssetsTest, NoAnimationMovesAHeldItem) {
  struct Held {
    const char* file;
    std::string item;
    std::set<std::string> may_move;  // played only while it is not held
  };
  // The exemptions follow the order of play. Part 1 is not picked up until part 0 has dropped and
  // its tray has left, so stringDrop0 and TrayOut0 may still shift it. TrayOut0 is not exempt for
  // part 0, which must by then stay on its place.
  std::vector<Held> cases = {
      {"TrainInner.csb", "btn1", {"ButtonCome", "RemoveButton"}},
      {"TrainInnerStaring.csb", "stringitem0", {"TrayCome", "stringDrop0"}},
      {"TrainInnerStaring.csb",
       "stringitem1",
       {"TrayCome", "stringDrop0", "TrayOut0", "stringDrop1"}},
  };
  // Gears, wires and keys get an empty set, so even their own clips must leave the position alone.
  // A joined wire, for example, disappears through its opacity and not by being moved.
  for (auto& gear : numbered("item", 0, 5)) cases.push_back({"TrainInnerGear.csb", gear, {}});
  for (auto& wire : numbered("item", 0, 2)) cases.push_back({"TrainInnerWire.csb", wire, {}});
  for (auto& key : numbered("key", 0, 2)) cases.push_back({"TrainInnerKey.csb", key, {}});
  const Vec2 held{480, 330};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.item);
    auto root = eng::load_scene_file(c.file);
    auto* t = Timeline::attach(*root, c.file);
    t->hold(0);
    for (auto& clip : clips(c.file)) {
      if (c.may_move.count(clip)) continue;
      // Put back before each clip, so that one clip moving the item does not make the following
      // ones fail too.
      at(*root, c.item)->set_position(held);
      play_through(t, *root, clip);
      EXPECT_TRUE(near(at(*root, c.item)->position(), held)) << clip;
    }
  }
}

// The steering panel in the job's order: what has gone stays gone, each part ends on its
// place, and the paint board is in sight only between its coming and its going.
TEST_F(TrainInnerAssetsTest, TheSteeringPanelLooksRightAfterEachStepInTheJobsOrder) {
  auto panel = eng::load_scene_file("TrainInnerStaring.csb");
  auto* t = Timeline::attach(*panel, "TrainInnerStaring.csb");
  t->hold(0);
  Node* part[2] = {at(*panel, "stringitem0"), at(*panel, "stringitem1")};
  Node* place[2] = {at(*panel, "dummyitem0"), at(*panel, "dummyitem1")};
  Node* tray[2] = {at(*panel, "Tray0"), at(*panel, "Tray1")};
  Node* grid = at(*panel, "colourgrid");
  const Vec2 homes[2] = {{458.27f, 366.74f}, {305.32f, 98.24f}};
  // Judged by place alone: a node on screen with opacity 0 does not count as gone.
  auto gone = [&](Node* n) { return !n->world_bounds().intersects(kScreen); };
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(gone(part[k]) && gone(tray[k])) << k;
  play_through(t, *panel, "TrayCome");
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(near(part[k]->position(), homes[k])) << "part " << k << " rests at its home";
    EXPECT_TRUE(inside(kScreen, part[k]->bounds())) << k;
    EXPECT_FALSE(place[k]->bounds().contains(homes[k])) << k << " needs a drag";
  }
  for (int k = 0; k < 2; ++k) {
    std::string n = std::to_string(k);
    play_through(t, *panel, "stringitemAni" + n);
    play_through(t, *panel, "stringitemEmpty" + n);
    // Released off centre on purpose: the 20 units on each axis are far more than the 0.01 near()
    // allows, so the check after stringDrop shows the clip pulling the part in.
    part[k]->set_position(place[k]->bounds().center() + Vec2{20, -20});  // where the finger left it
    play_through(t, *panel, "stringDrop" + n);
    EXPECT_TRUE(near(part[k]->position(), place[k]->position())) << k << " snaps onto its place";
    EXPECT_EQ(place[k]->opacity(), 0) << "the outline of " << k << " goes";
    play_through(t, *panel, "TrayOut" + n);
    // Goes back over the earlier parts: after k = 1 both trays and both parts are checked, which
    // catches TrayOut1 bringing tray 0 back or shifting part 0.
    for (int j = 0; j <= k; ++j) {
      EXPECT_TRUE(gone(tray[j])) << "tray " << j << " after " << k;
      EXPECT_TRUE(near(part[j]->position(), place[j]->position())) << j << " after " << k;
    }
  }
  EXPECT_TRUE(gone(grid));
  play_through(t, *panel, "gridCome");
  EXPECT_TRUE(inside(kScreen, grid->world_bounds()));
  Rect board = grid->world_bounds();
  for (auto& home : {Vec2{40, 550}, Vec2{40, 480}, Vec2{40, 410}})
    EXPECT_FALSE(board.contains(home)) << "clear of the home, sound and next buttons";
  Rect tick = at(*panel, "tickbtn")->bounds();
  EXPECT_TRUE(inside(kScreen, tick));
  EXPECT_FALSE(tick.intersects(board));
  EXPECT_FALSE(tick.intersects(part[1]->bounds()));
  play_through(t, *panel, "gridOut");
  EXPECT_TRUE(gone(grid));
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(gone(tray[k]));
}

// The root's and the wire panel's animations in the job's order leave what is over as it is:
// the used shower, greyed station buttons, joined wires.
TEST_F(TrainInnerAssetsTest, DoneStepsStayDoneThroughLaterAnimations) {
  auto root = eng::load_scene_file("TrainInner.csb");
  auto* main = Timeline::attach(*root, "TrainInner.csb");
  main->hold(0);
  // All 17 clips run on one timeline and one tree, so whatever a clip leaves behind is what the
  // next one starts from. Reordering the list changes what is tested.
  const std::vector<std::string> order = {
      "btnAni0",   "btnEmpty0", "ShowerWorking", "ButtonCome",   "btnAni1",   "btnEmpty1",
      "btnAni2",   "btnEmpty2", "GearMove",      "btnAni3",      "btnEmpty3", "btnAni4",
      "btnEmpty4", "btnAni5",   "btnEmpty5",     "RemoveButton", "StaringAni"};
  bool showered = false;
  std::set<int> used;
  for (auto& clip : order) {
    play_through(main, *root, clip);
    if (clip == "ShowerWorking") showered = true;
    // The button number is the clip's last character, '3' - '0' = 3, which works for single
    // digits. Button 0 is left out since its opacity is checked instead, and button 1 has no grey
    // check. After btnEmpty3 the set is {2, 3}, and both are checked again after each later clip.
    if (clip.starts_with("btnEmpty") && clip != "btnEmpty0" && clip != "btnEmpty1")
      used.insert(clip.back() - '0');
    if (showered) {
      EXPECT_EQ(at(*root, "btn0")->opacity(), 0) << "the shower stays away after " << clip;
    }
    for (int i : used)
      EXPECT_NE(at(*root, "btn" + std::to_string(i))->color(), eng::Color3{})
          << "button " << i << " stays grey after " << clip;
  }

  auto wires = eng::load_scene_file("TrainInnerWire.csb");
  auto* t = Timeline::attach(*wires, "TrainInnerWire.csb");
  t->hold(0);
  for (int k = 0; k < 3; ++k) {
    std::string n = std::to_string(k);
    // Wires from k upwards must still be unjoined before step k, so a drop that reveals a later
    // wire's picture early is caught here.
    for (int j = k; j < 3; ++j) EXPECT_EQ(at(*wires, "joined" + std::to_string(j))->opacity(), 0);
    EXPECT_FALSE(at(*wires, "dummy" + n)->bounds().contains(at(*wires, "item" + n)->position()))
        << k << " needs a drag";
    play_through(t, *wires, "itemAni" + n);
    play_through(t, *wires, "itemEmpty" + n);
    play_through(t, *wires, "itemDrop" + n);
    for (int j = 0; j <= k; ++j) {
      EXPECT_EQ(at(*wires, "joined" + std::to_string(j))->opacity(), 255) << j << " after " << k;
      EXPECT_EQ(at(*wires, "item" + std::to_string(j))->opacity(), 0) << j << " after " << k;
    }
  }
}

// The colour chosen shows on the wheel: six pictures of the plain wheel's size, each rim its
// own colour, the plain one grey.
TEST_F(TrainInnerAssetsTest, TheSixWheelsHaveTheSizeOfThePlainOneAndSixColours) {
  auto rim = [&](const std::string& name) {
    auto path = engine().files().find(name);
    EXPECT_TRUE(path) << name;
    testing_support::Picture p(path ? *path : std::filesystem::path{});
    EXPECT_EQ(p.width(), 180) << name;
    EXPECT_EQ(p.height(), 180) << name;
    // Row 90 is half the height of 180, and column 14 lies near the left edge, where the rim
    // passes. A picture that did not load gives a default Rgb instead of reading a missing
    // surface.
    return p.surface ? p.at(14, 90) : testing_support::Rgb{};
  };
  testing_support::Rgb plain = rim("traininner/wheel-plain.png");
  EXPECT_TRUE(plain.r == plain.g && plain.g == plain.b) << "grey: " << plain;
  std::vector<testing_support::Rgb> colours;
  for (int j = 1; j <= 6; ++j) colours.push_back(rim("stairing/" + std::to_string(j) + ".png"));
  for (size_t a = 0; a < colours.size(); ++a) {
    auto c = colours[a];
    // The spread between the strongest and weakest channel tells colour from grey: (200, 120, 100)
    // has 100 and passes, (150, 120, 100) has 50 and fails.
    EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 60) << "not grey: " << c;
    // With b below a, each pair is compared once, 15 pairs for six wheels. The messages add 1
    // because the pictures are numbered from 1.
    for (size_t b = 0; b < a; ++b)
      EXPECT_FALSE(testing_support::near(colours[a], colours[b], 40)) << a + 1 << " and " << b + 1;
  }
}

}  // namespace
