// The repairing job's scene files against what the job does with them: every node and
// animation it uses, panels in the layer's space that start hidden, tools in place before
// their homes are taken and never moved by a later animation, the second battery tray in
// place before its homes are taken, and a snapshot panel whose buttons are out of reach at
// rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/timeline.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_checks.h"

namespace {

using eng::Node;
using eng::Timeline;
using eng::Vec2;
using testing_support::FileNames;
using testing_support::joined;
using testing_support::numbered;

// Names the job looks up in its scene files; the presence test fails when one is gone. The
// numbered ranges fit the job's arrays: four tools, six battery parts and three light parts, the
// same counts that the tray test below walks through.
const std::vector<FileNames>& used_nodes() {
  static const std::vector<FileNames> table = {
      {"Repairing.csb",
       joined({{"BackBg",     "flag",       "TrainBg", "crack",    "Applyitem0",     "len",
                "Applyitem3", "Applyitem4", "Girl",    "Paint",    "BattryRepairBg", "lightRepair",
                "DressUpBg",  "ButtonGrid", "grid",    "girdbtn1", "girdbtn2",       "Complation",
                "termina1",   "handP"},
               numbered("btn", 0, 3),
               numbered("dummy", 0, 3)})},
      {"RepairingBattry.csb",
       joined({numbered("item", 0, 5), numbered("dummy", 0, 5), numbered("sprak", 0, 2)})},
      {"Repairinglight.csb", joined({numbered("item", 0, 2), numbered("dummy", 0, 2)})},
      {"snapShot.csb", {"frame", "pic", "save", "cross"}},
  };
  return table;
}

// Animations the job starts by name, listed by file. The test hands the table to a shared check,
// so an animation newly played by the job needs an entry here to be covered.
const std::vector<FileNames>& played_animations() {
  static const std::vector<FileNames> table = {
      {"Repairing.csb", joined({{"ButtonCome", "EngineShow", "RemoveEngine", "RemoveButton"},
                                numbered("btnAni", 0, 3),
                                numbered("btnEmpty", 0, 3)})},
      {"Repairingback.csb", {"BackAni"}},
      {"RepairingTrain.csb",
       {"TrainComing", "TrainAni0", "lightOn", "TrainAni1", "FlagApply", "DressUpAni"}},
      {"repairGirl.csb", {"Breathing", "TrainAni"}},
      {"RepairingBattry.csb", joined({{"TrayCome", "RemoveTray0", "RemoveTray1"},
                                      numbered("itemAni", 0, 5),
                                      numbered("itemEmpty", 0, 5),
                                      numbered("itemDrop", 0, 5)})},
      {"Repairinglight.csb", joined({{"TrayCome", "RemoveTray0", "RemoveTray1"},
                                     numbered("itemAni", 0, 2),
                                     numbered("itemEmpty", 0, 2),
                                     numbered("itemDrop", 0, 2)})},
      {"RepairTrainDressUp.csb", {"ButtonCome", "ButtonAni"}},
      {"snapShot.csb", {"snap", "snapOut"}},
  };
  return table;
}

class RepairingAssetsTest : public testing_support::GameTest {
 protected:
  // Steps the timeline by hand at 1/30 s, with no job running, so 60 frames give the pose two
  // seconds into the animation.
  static void play_frames(Timeline* t, Node& owner, const std::string& name, int frames) {
    t->play(name, false);
    for (int i = 0; i < frames; ++i) t->step(owner, 1.0 / 30);
  }
  static void play_through(Timeline* t, Node& owner, const std::string& name) {
    // 10000 frames are about 333 s, far beyond the few seconds the job waits on these clips, so a
    // clip played without looping has reached its last pose.
    play_frames(t, owner, name, 10000);
  }
  static bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  }
};

TEST_F(RepairingAssetsTest, EveryNodeAndAnimationTheJobUsesIsThereAndEveryKeyLiesInOne) {
  for (auto& row : used_nodes()) {
    auto root = eng::load_scene_file(row.file);
    for (auto& name : row.names) EXPECT_NE(root->find(name), nullptr) << row.file << ": " << name;
  }
  testing_support::expectAnimationsAndReachableKeys(played_animations());
  EXPECT_TRUE(events("error").empty());
}

TEST_F(RepairingAssetsTest, PanelsShareTheLayersSpaceAndStartHiddenAndTheCrackOpaque) {
  auto root = eng::load_scene_file("Repairing.csb");
  EXPECT_EQ(root->size(), (eng::Size{960, 640}));
  for (const char* panel : {"BattryRepairBg", "lightRepair", "DressUpBg"}) {
    Node* n = root->child(panel);
    ASSERT_NE(n, nullptr) << panel;
    // With origin and anchor at (0, 0), scale 1 and the layer's size, a point in the panel has the
    // same coordinates as in the layer. Finger positions can then be compared with the bounds of
    // the panel's parts directly.
    EXPECT_TRUE(near(n->position(), {0, 0}) && near(n->anchor(), {0, 0})) << panel;
    EXPECT_EQ(n->scale_x(), 1) << panel;
    EXPECT_EQ(n->size(), (eng::Size{960, 640})) << panel;
  }
  for (const char* panel : {"BattryRepairBg", "lightRepair"}) {
    EXPECT_FALSE(root->child(panel)->visible()) << panel;
    EXPECT_EQ(root->child(panel)->opacity(), 0) << panel << " fades in";
  }
  EXPECT_FALSE(root->find("grid")->visible());
  EXPECT_EQ(root->find("crack")->opacity(), 255);
}

TEST_F(RepairingAssetsTest, ToolsArriveBeforeTheirHomesAreTakenAndNoLaterAnimationMovesThem) {
  auto root = eng::load_scene_file("Repairing.csb");
  auto* main = Timeline::attach(*root, "Repairing.csb");
  main->hold(0);
  auto tools = numbered("btn", 0, 3);
  play_frames(main, *root, "ButtonCome", 60);  // homes are taken 2 s after it starts
  std::vector<Vec2> home;
  // The homes are read at two seconds and then compared with the end of the animation. A tool
  // still sliding at two seconds would get a wrong home and fly back to it after a missed drop.
  for (auto& t : tools) home.push_back(root->child(t)->position());
  play_through(main, *root, "ButtonCome");
  for (size_t i = 0; i < tools.size(); ++i) {
    EXPECT_TRUE(near(root->child(tools[i])->position(), home[i])) << tools[i] << " settled";
    EXPECT_GE(root->child(tools[i])->bounds().min_x(), 0) << tools[i] << " on screen";
    EXPECT_FALSE(root->child(tools[i])->bounds().intersects(
        root->child("dummy" + std::to_string(i))->bounds()))
        << tools[i] << " needs a drag";
  }
  const Vec2 held{480, 330};
  auto data = eng::read_scene_file("Repairing.csb");
  for (auto& c : data->clips) {
    // These two are meant to move the tools. Any other clip in the file, whether the job plays it
    // or not, must leave a tool where the finger holds it.
    if (c.name == "ButtonCome" || c.name == "RemoveButton") continue;
    for (auto& t : tools) root->child(t)->set_position(held);
    // 0.8 is the brush's size while it rubs. Its own hint, btnAni1, is let off below, as it may
    // resize the brush.
    root->child("btn1")->set_scale(0.8f);
    play_through(main, *root, c.name);
    for (auto& t : tools) EXPECT_TRUE(near(root->child(t)->position(), held)) << c.name << " " << t;
    if (c.name != "btnAni1") {
      EXPECT_FLOAT_EQ(root->child("btn1")->scale_x(), 0.8f) << c.name << " resizes the brush";
    }
  }
}

TEST_F(RepairingAssetsTest, TrayPartsWaitAtHomeClearOfTheirSlotsAndNoAnimationMovesAHeldOne) {
  struct Tray {
    const char* file;
    int parts;
    int second;  // the first part of the second tray
  };
  // The numbers are the parts in all, then the first part of the second tray: cells 3 to 5 for the
  // battery, parts 1 and 2 for the light.
  for (auto tray : {Tray{"RepairingBattry.csb", 6, 3}, Tray{"Repairinglight.csb", 3, 1}}) {
    SCOPED_TRACE(tray.file);
    auto panel = eng::load_scene_file(tray.file);
    auto* t = Timeline::attach(*panel, tray.file);
    t->hold(0);
    play_through(t, *panel, "TrayCome");
    play_frames(t, *panel, "RemoveTray0", 90);  // homes of the second tray are taken at 3 s
    std::vector<Vec2> home;
    for (int k = 0; k < tray.parts; ++k) {
      Node* part = panel->child("item" + std::to_string(k));
      home.push_back(part->position());
      EXPECT_GE(part->bounds().min_y(), 0) << k << " on screen";
      EXPECT_LT(part->bounds().max_y(), 515) << k << " clear of the buttons";
      // A part is checked against all slots and not just its own, which makes 36 pairs for the
      // battery and 9 for the light.
      for (int j = 0; j < tray.parts; ++j)
        EXPECT_FALSE(panel->child("dummy" + std::to_string(j))->bounds().intersects(part->bounds()))
            << k << " starts on slot " << j;
    }
    play_through(t, *panel, "RemoveTray0");
    // Just the second tray is compared: its homes were read at frame 90 and must not drift in the
    // rest of the clip.
    for (int k = tray.second; k < tray.parts; ++k)
      EXPECT_TRUE(near(panel->child("item" + std::to_string(k))->position(), home[size_t(k)]))
          << k << " was in place by 3 s";
    const Vec2 held{480, 330};
    auto data = eng::read_scene_file(tray.file);
    for (auto& c : data->clips) {
      // The tray changes move parts by design. The remaining clips, the hints, empty and drop
      // animations among them, must leave a part's position alone.
      if (c.name == "TrayCome" || c.name.starts_with("RemoveTray")) continue;
      for (int k = 0; k < tray.parts; ++k)
        panel->child("item" + std::to_string(k))->set_position(held);
      play_through(t, *panel, c.name);
      for (int k = 0; k < tray.parts; ++k)
        EXPECT_TRUE(near(panel->child("item" + std::to_string(k))->position(), held))
            << c.name << " moves part " << k;
    }
  }
}

TEST_F(RepairingAssetsTest, TheSnapshotsButtonsAreOutOfReachAtRestAndOnScreenAfterSnap) {
  auto panel = eng::load_scene_file("snapShot.csb");
  auto* t = Timeline::attach(*panel, "snapShot.csb");
  t->hold(0);
  eng::Rect screen{{0, 0}, {960, 640}};
  // World bounds are compared with the screen here, since a button that lies wholly off the screen
  // cannot be reached by a touch while the panel is at rest.
  for (const char* button : {"save", "cross"})
    EXPECT_FALSE(panel->find(button)->world_bounds().intersects(screen)) << button << " at rest";
  EXPECT_EQ(panel->find("Flash")->opacity(), 0);
  play_through(t, *panel, "snap");
  for (const char* button : {"save", "cross"}) {
    eng::Rect box = panel->find(button)->world_bounds();
    EXPECT_TRUE(box.min_x() >= 0 && box.max_x() <= 960 && box.min_y() >= 0 && box.max_y() <= 640)
        << button << " after snap";
  }
  // snapOut is played from the pose that snap left, with no reset between, so the buttons have to
  // travel off the screen from where the player last saw them.
  play_through(t, *panel, "snapOut");
  for (const char* button : {"save", "cross"})
    EXPECT_FALSE(panel->find(button)->world_bounds().intersects(screen)) << button << " put away";
}

}  // namespace
