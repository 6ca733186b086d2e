// The cleaning job's scene files against what the job does with them: the nodes and
// animations it looks up, panels whose space is the layer's, tools that arrive in their row
// and that no animation moves while the finger drags them, and panel animations that show
// each piece's landing without showing a later one early.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_checks.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Timeline;
using eng::Vec2;
using testing_support::FileNames;
using testing_support::joined;
using testing_support::numbered;

// Scene file names mapped to the nodes the job fetches by name. The bounds given to numbered() are
// inclusive, so numbered("btn", 0, 5) yields btn0 to btn5. The track's landed looks start at
// fixed1, because its item0 fades out instead of landing on a target.
const std::vector<FileNames>& looked_up_nodes() {
  static const std::vector<FileNames> table = {
      {"cleaning.csb", joined({{"BackBg", "TrainBg", "Girl", "spider", "dummycap", "Complation",
                                "dustbinBg", "BoardBg", "TrackBg"},
                               numbered("btn", 0, 5),
                               numbered("dust", 0, 2),
                               numbered("Brushdust", 0, 2)})},
      {"cleaningdustbin.csb", joined({{"bin"}, numbered("item", 0, 3)})},
      {"cleaningboardRepair.csb",
       joined(
           {{"star"}, numbered("item", 0, 4), numbered("shadow", 0, 4), numbered("fixed", 0, 4)})},
      {"cleaningTrackRepair.csb", joined({{"star"},
                                          numbered("item", 0, 4),
                                          numbered("Applyitem", 0, 4),
                                          numbered("fixed", 1, 4)})},
  };
  return table;
}

// Clips grouped by the scene file that holds them. The same clip name may stand under several
// files, as itemAni0 does, so a name identifies a clip only together with its file.
const std::vector<FileNames>& played_animations() {
  static const std::vector<FileNames> table = {
      {"cleaning.csb", joined({{"ButtonCome", "SpidarCome", "SpidarOut", "BoardShow", "TrackShow",
                                "petrolFilling", "RemoveButton"},
                               numbered("btnAni", 0, 5),
                               numbered("btnEmpty", 0, 5)})},
      {"cleaningback.csb", {"BackAni"}},
      {"cleaningGirl.csb", {"Breathing", "TrainAni", "Expression"}},
      {"cleaningTrain.csb", {"TrainComing", "TrainAni", "TrainCapRemove0", "TrainCapRemove1"}},
      {"cleaningdustbin.csb", joined({{"BinCome", "RemoveBin"},
                                      numbered("itemAni", 0, 3),
                                      numbered("itemEmpty", 0, 3),
                                      numbered("itemDrop", 0, 3)})},
      {"cleaningboardRepair.csb", joined({{"RemoveGrid", "MirrorCome"},
                                          numbered("itemAni", 0, 4),
                                          numbered("itemEmpty", 0, 4),
                                          numbered("itemDrop", 0, 4)})},
      {"cleaningTrackRepair.csb", joined({numbered("itemAni", 0, 4), numbered("itemEmpty", 0, 4),
                                          numbered("itemDrop", 0, 4)})},
  };
  return table;
}

// Where btn2 must rest once the tools have arrived, compared through near(), so a clip that ends a
// hundredth of a unit off on either axis fails.
constexpr Vec2 kDusterHome{365.33f, 91.43f};

class CleaningAssetsTest : public testing_support::GameTest {
 protected:
  // Plays `name` once to its end, stepping the timeline as the game clock does.
  static void play_through(Timeline* t, Node& owner, const std::string& name) {
    // The cap of 10000 steps, about 333 seconds of game time, ends the loop for a clip that keeps
    // playing. Looping clips belong in play_frames instead.
    t->play(name, false);
    for (int i = 0; i < 10000 && t->playing(); ++i) t->step(owner, 1.0 / 30);
  }
  static void play_frames(Timeline* t, Node& owner, const std::string& name, int frames,
                          bool loop) {
    // Takes exactly this many steps of 1/30 second whether or not the clip has ended, so 45 frames
    // are 1.5 seconds. This lets a test look at a pose part way, or leave a looping clip in
    // mid-cycle.
    t->play(name, loop);
    for (int i = 0; i < frames; ++i) t->step(owner, 1.0 / 30);
  }
  static Node* at(Node& parent, const std::string& name) {
    // The ASSERT macros need a void function, so a missing node is reported with EXPECT and null
    // still goes back to the caller.
    Node* n = parent.child(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  static bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  }
};

TEST_F(CleaningAssetsTest, NodesTheJobLooksUpAreDirectChildrenOfTheRoot) {
  for (auto& row : looked_up_nodes()) {
    auto root = eng::load_scene_file(row.file);
    for (auto& name : row.names) EXPECT_NE(root->child(name), nullptr) << row.file << ": " << name;
    // The spidardust node hangs under btn2 rather than the root, so the table can't cover it. It
    // and the Brushdust nodes must be hidden as loaded, before any clip or job code has touched
    // them.
    if (row.file == "cleaning.csb") {
      Node* duster = root->child("btn2");
      ASSERT_NE(duster, nullptr);
      EXPECT_NE(duster->child("spidardust"), nullptr);
      EXPECT_FALSE(duster->child("spidardust")->visible());
      for (auto& name : numbered("Brushdust", 0, 2)) EXPECT_FALSE(root->child(name)->visible());
    }
  }
  EXPECT_TRUE(events("error").empty());
}

TEST_F(CleaningAssetsTest, AnimationsTheJobPlaysExistAndEveryKeyLiesInOne) {
  testing_support::expectAnimationsAndReachableKeys(played_animations());
}

// Position, anchor, scale and rotation together must amount to no transform at all. Then a point
// such as (480, 330) has the same coordinates in the layer and in a panel, and finger positions
// can be compared with panel nodes without conversion.
TEST_F(CleaningAssetsTest, PanelsShareTheLayersSpace) {
  auto root = eng::load_scene_file("cleaning.csb");
  EXPECT_EQ(root->size().w, 960);
  EXPECT_EQ(root->size().h, 640);
  struct Panel {
    const char* node;
    const char* file;
    uint8_t opacity;  // the job fades the board and track panels in
  };
  for (auto p : {Panel{"dustbinBg", "cleaningdustbin.csb", 255},
                 Panel{"BoardBg", "cleaningboardRepair.csb", 0},
                 Panel{"TrackBg", "cleaningTrackRepair.csb", 0}}) {
    Node* n = at(*root, p.node);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(near(n->position(), {0, 0})) << p.node;
    EXPECT_TRUE(near(n->anchor(), {0, 0})) << p.node;
    EXPECT_EQ(n->scale_x(), 1) << p.node;
    EXPECT_EQ(n->scale_y(), 1) << p.node;
    EXPECT_EQ(n->rotation(), 0) << p.node;
    EXPECT_EQ(n->opacity(), p.opacity) << p.node;
    // The placeholder in the main scene was checked above; this checks the panel file's own top
    // entry, read as plain data. An offset in either one would shift the panel's contents.
    auto panel = eng::read_scene_file(p.file);
    ASSERT_TRUE(panel);
    auto& top = panel->nodes[0];
    EXPECT_TRUE(near(top.position, {0, 0}) && near(top.anchor, {0, 0})) << p.file;
    EXPECT_EQ(top.scale_x, 1) << p.file;
    EXPECT_EQ(top.size.w, 960) << p.file;
    EXPECT_EQ(top.size.h, 640) << p.file;
  }
}

TEST_F(CleaningAssetsTest, ToolsArriveInTheirRowAndNoLaterAnimationMovesADraggedTool) {
  auto root = eng::load_scene_file("cleaning.csb");
  auto* main = Timeline::attach(*root, "cleaning.csb");
  // The start pose is what the next checks measure: y grows upwards, so a tool whose top is under
  // 0 and a spider whose bottom is over 640 are both off screen.
  main->hold(0);
  auto tools = numbered("btn", 0, 5);
  for (auto& t : tools) EXPECT_LT(at(*root, t)->bounds().max_y(), 0) << t << " waits below";
  Node* spider = at(*root, "spider");
  EXPECT_GT(spider->bounds().min_y(), 640) << "the spider waits above the top edge";

  // The slots are recorded at frame 45, and the clip is later played to its end to prove that
  // nothing moves after that frame.
  play_frames(main, *root, "ButtonCome", 45, false);
  std::vector<Vec2> home;
  for (auto& t : tools) home.push_back(at(*root, t)->position());
  EXPECT_TRUE(near(home[2], kDusterHome));
  EXPECT_FLOAT_EQ(at(*root, "btn1")->scale_x(), 0.37f);
  for (size_t i = 0; i < tools.size(); ++i) {
    Rect box = at(*root, tools[i])->bounds();
    EXPECT_GE(box.min_y(), 0) << tools[i];
    EXPECT_EQ(home[i].y, home[2].y) << tools[i] << " in the row";
    // Tools are compared with their left neighbour, so the first one has nothing to compare with.
    if (i) {
      EXPECT_FALSE(box.intersects(at(*root, tools[i - 1])->bounds())) << tools[i];
    }
  }
  play_through(main, *root, "ButtonCome");
  for (size_t i = 0; i < tools.size(); ++i)
    EXPECT_TRUE(near(at(*root, tools[i])->position(), home[i])) << tools[i] << " settled by 45";

  // The finger holds every tool away from its slot, the brush at its dragged size.
  const Vec2 held{480, 330};
  // The held point is off the row, so a clip with a position key for a tool gives itself away: the
  // duster, for instance, would jump from (480, 330) back to about (365, 91).
  for (auto& t : tools) at(*root, t)->set_position(held);
  at(*root, "btn1")->set_scale(0.9f);
  auto data = eng::read_scene_file("cleaning.csb");
  ASSERT_TRUE(data);
  // The clips come from the file and not from the table above, so a clip added to the scene is
  // tested without a change here.
  for (auto& c : data->clips) {
    // These two are exempt from the rule; ButtonCome has to move the tools, since it brings them
    // into their row.
    if (c.name == "ButtonCome" || c.name == "RemoveButton") continue;
    play_through(main, *root, c.name);
    for (auto& t : tools)
      EXPECT_TRUE(near(at(*root, t)->position(), held)) << c.name << " moves " << t;
    if (c.name != "btnAni1") {
      EXPECT_FLOAT_EQ(at(*root, "btn1")->scale_x(), 0.9f) << c.name;
    }
    // The brush's own clip, btnAni1, may change its scale, so the dragged size is put back before
    // the next clip is judged.
    at(*root, "btn1")->set_scale(0.9f);
  }
}

TEST_F(CleaningAssetsTest, DirtAndSpiderStartOpaqueAndTheSpiderComesIntoView) {
  auto root = eng::load_scene_file("cleaning.csb");
  auto* main = Timeline::attach(*root, "cleaning.csb");
  main->hold(0);
  for (auto& d : numbered("dust", 0, 2)) EXPECT_EQ(at(*root, d)->opacity(), 255) << d;
  Node* spider = at(*root, "spider");
  EXPECT_EQ(spider->opacity(), 255);
  // The order matters: SpidarOut is checked from the pose in which SpidarCome leaves the spider,
  // as a move from inside the screen to above it.
  play_through(main, *root, "SpidarCome");
  Rect box = spider->bounds();
  EXPECT_GE(box.min_y(), 0);
  EXPECT_LE(box.max_y(), 640);
  play_through(main, *root, "SpidarOut");
  EXPECT_GT(spider->bounds().min_y(), 640);
}

// One panel's pieces in landing order: the job hides what it hides on landing; every
// landing shows that piece's result and nothing of a later piece.
struct PanelCase {
  const char* file;
  // Both ends are inclusive. The track starts at 1 because its item0 has no target and is played
  // separately.
  int first, last;          // the pieces that are dragged onto a target
  const char* target;       // "" for the bin, else the prefix of the target's name
  const char* result;       // prefix of the landed look; "" for the bin
  std::vector<int> hidden;  // pieces the job hides on landing
  const char* after_three;  // an animation the job plays after the fourth landing, or ""
  const char* away;         // the animation that puts the panel away, or ""
};

// The board hides pieces 0, 1, 2 and 4 but not 3, so item3 and its shadow have to be gone by the
// end of RemoveGrid through the clips alone.
const std::vector<PanelCase>& panel_cases() {
  static const std::vector<PanelCase> table = {
      {"cleaningdustbin.csb", 0, 3, "", "", {}, "", "RemoveBin"},
      {"cleaningboardRepair.csb",
       0,
       4,
       "shadow",
       "fixed",
       {0, 1, 2, 4},
       "MirrorCome",
       "RemoveGrid"},
      {"cleaningTrackRepair.csb", 1, 4, "Applyitem", "fixed", {2, 3}, "", ""},
  };
  return table;
}

// Whether the piece's landing is shown: the bin swallows rubbish (scale 0), the others fade
// the landed look in.
bool landed(Node& panel, const PanelCase& p, int k) {
  if (!*p.result) return panel.child("item" + std::to_string(k))->scale_x() == 0;
  return panel.child(p.result + std::to_string(k))->opacity() == 255;
}

// Stricter than the opposite of landed(): a look at opacity 128, or rubbish at scale 0.3, is
// neither landed nor not landed, so a half-finished state fails whichever check is made.
bool not_landed(Node& panel, const PanelCase& p, int k) {
  if (!*p.result) return panel.child("item" + std::to_string(k))->scale_x() > 0.5f;
  return panel.child(p.result + std::to_string(k))->opacity() == 0;
}

TEST_F(CleaningAssetsTest, PanelLandingsShowInOrderAndPiecesKeepTheirHomes) {
  for (auto& p : panel_cases()) {
    SCOPED_TRACE(p.file);
    auto panel = eng::load_scene_file(p.file);
    auto* t = Timeline::attach(*panel, p.file);
    t->hold(0);
    std::vector<Vec2> home;
    // Homes are indexed by piece number, so a missing piece gets a placeholder to keep the list at
    // five entries; the bin's pieces stop at item3.
    for (auto& name : numbered("item", 0, 4))
      home.push_back(panel->child(name) ? panel->child(name)->position() : Vec2{});
    // Rubbish starts at scale 0, which landed() would take for swallowed. BinCome has to grow it
    // past 0.5 before the loop's first check can pass.
    if (std::string(p.file) == "cleaningdustbin.csb") {
      for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(panel->child("item" + std::to_string(k))->scale_x(), 0);
      play_through(t, *panel, "BinCome");
    }
    // The stone goes through its three clips before the other pieces, and none of these may show a
    // later piece's result: the loop's first check covers all of pieces 1 to 4.
    if (std::string(p.file) == "cleaningTrackRepair.csb") {
      Node* stone = panel->child("item0");
      play_through(t, *panel, "itemAni0");
      play_through(t, *panel, "itemEmpty0");
      play_through(t, *panel, "itemDrop0");
      EXPECT_EQ(stone->opacity(), 0) << "the stone is gone";
    }
    for (int k = p.first; k <= p.last; ++k) {
      std::string n = std::to_string(k);
      for (int j = k; j <= p.last; ++j)
        EXPECT_TRUE(not_landed(*panel, p, j)) << j << " before " << k;
      Node* piece = panel->child("item" + n);
      Node* target = panel->child(*p.target ? p.target + n : std::string("bin"));
      EXPECT_FALSE(target->bounds().contains(piece->position())) << k << " needs a drag";
      // The looping clip is cut off after 20 frames, as when a piece is picked up or released in
      // mid-cycle. After itemEmpty the piece must be exactly at home, so neither clip may leave it
      // displaced.
      play_frames(t, *panel, "itemAni" + n, 20, true);
      play_through(t, *panel, "itemEmpty" + n);
      EXPECT_TRUE(near(piece->position(), home[size_t(k)])) << k << " stays at home";
      // Stands in for the finger's drop: the piece is placed on the target and hidden where the
      // job would hide it, before the landing clip runs.
      piece->set_position(target->bounds().center());
      for (int h : p.hidden)
        if (h == k) piece->set_visible(false);
      play_through(t, *panel, "itemDrop" + n);
      // After piece 2 lands on the board, fixed0 to fixed2 must be at opacity 255 and fixed3 and
      // fixed4 at 0. This catches a drop clip that resets an earlier result as well as one that
      // shows a later one.
      for (int j = p.first; j <= p.last; ++j)
        EXPECT_TRUE(j <= k ? landed(*panel, p, j) : not_landed(*panel, p, j))
            << j << " after " << k;
      // MirrorCome runs between the landings of pieces 3 and 4, so the check at the top of the
      // next pass also proves that it doesn't reveal fixed4.
      if (k == 3 && *p.after_three) play_through(t, *panel, p.after_three);
    }
    if (!*p.away) continue;
    // Put away: the job has hidden the board's used outlines; nothing else may stay drawn.
    if (*p.target)
      for (int h : p.hidden) panel->child(p.target + std::to_string(h))->set_visible(false);
    play_through(t, *panel, p.away);
    for (auto& child : panel->children()) {
      // Children that aren't sprites are skipped, and a sprite counts as gone when it is hidden,
      // fully faded or shrunk to nothing.
      auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
      if (!sprite || !sprite->visible()) continue;
      EXPECT_TRUE(sprite->opacity() == 0 || sprite->scale_x() == 0) << sprite->name() << " stays";
    }
  }
}

TEST_F(CleaningAssetsTest, PanelPiecesReachTheirTargetsClearOfOtherTargetsAndTheButtons) {
  // The bin is left out, as it has one target for all its pieces and so no wrong one to cross.
  for (auto& p : panel_cases()) {
    if (!*p.target) continue;
    SCOPED_TRACE(p.file);
    auto panel = eng::load_scene_file(p.file);
    auto* t = Timeline::attach(*panel, p.file);
    t->hold(0);
    for (int k = p.first; k <= p.last; ++k) {
      Node* piece = panel->child("item" + std::to_string(k));
      Rect goal = panel->child(p.target + std::to_string(k))->bounds();
      // The buttons sit at y 560, 70 high.
      EXPECT_LT(piece->bounds().max_y(), 525) << k;
      // 525 is 560 less half of 70, the lower edge of the buttons; pieces at home and their
      // targets must both stay beneath it.
      EXPECT_LT(goal.max_y(), 525) << k;
      Vec2 from = piece->position(), to = goal.center();
      // Samples the straight line from home to the target's centre at 101 points; step 50 is
      // halfway. The point followed is the piece's position, not its whole box.
      for (int step = 0; step <= 100; ++step) {
        float s = step / 100.0f;
        Vec2 q{from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s};
        // Once the point is inside its own target the piece has arrived, so the rest of the line
        // to the centre doesn't matter.
        if (goal.contains(q)) break;
        for (int j = p.first; j <= p.last; ++j)
          if (j != k) {
            EXPECT_FALSE(panel->child(p.target + std::to_string(j))->bounds().contains(q))
                << "piece " << k << " crosses target " << j;
          }
      }
    }
  }
}

}  // namespace
