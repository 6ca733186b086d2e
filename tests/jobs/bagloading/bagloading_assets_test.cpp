// The bag-loading job's scene files against what the job does with them: the nodes and
// animations it looks up, closed targets and faint loaded bags at the start, each van bringing
// its bags' places onto their targets, a cart whose space is the layer's and whose waiting
// animations leave a held bag where the finger is, fifteen bags that look different, and the
// travellers' two timelines keeping apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/particles.h"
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

constexpr int kBags = 15;

std::string named(const std::string& prefix, int n) {
  return prefix + std::to_string(n);
}

// Scene files with the animations the job plays from them; the numbered ranges include both ends,
// so TrainMove runs from 0 to 3.
const std::vector<FileNames>& played_animations() {
  static const std::vector<FileNames> table = {
      {"Bagloading.csb",
       {"TrainbtnAni", "TrainButtonWorking", "BoyCome", "BoyOut", "GirlCome", "GirlOut",
        "DriverCome", "DriverOut"}},
      {"BagloadingBack.csb", {"BackAni"}},
      {"BagloadingCh0.csb", {"Breathing", "Walking", "Normalexp", "exp"}},
      {"BagloadingCh1.csb", {"Breathing", "Walking", "Normalexp", "exp"}},
      {"BagloadingCh2.csb", {"Breathing", "TrainAni", "Expression"}},
      {"BagloadingTrain.csb", joined({{"TrainComing", "TrainOut"}, numbered("TrainMove", 0, 3)})},
      {"Bagloadingitem.csb", joined({numbered("SlideCome", 0, 2), numbered("itemAni", 0, 2),
                                     numbered("itemEmpty", 0, 2)})},
  };
  return table;
}

class BagloadingAssetsTest : public testing_support::GameTest {
 protected:
  BagloadingAssetsTest() : root_(eng::load_scene_file("Bagloading.csb")) {}

  // Runs one clip to its end by stepping the timeline directly, with no scene running. The cap of
  // 10000 steps, about 333 s of animation, keeps a clip that does not end from hanging the test.
  static void play_through(Timeline* t, Node& owner, const std::string& name) {
    t->play(name, false);
    for (int i = 0; i < 10000 && t->playing(); ++i) t->step(owner, 1.0 / 30);
  }
  // Reports a missing child by name and still returns null, since a function with a result cannot
  // use ASSERT.
  static Node* at(Node& parent, const std::string& name) {
    Node* n = parent.child(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // The loaded bags hang two levels down, under TrainBg and Train, so their places must be
  // compared in world coordinates.
  Node* train() { return at(*at(*root_, "TrainBg"), "Train"); }
  Node* cart() { return at(*root_, "itemBg"); }

  std::unique_ptr<Node> root_;
};

TEST_F(BagloadingAssetsTest, NodesTheJobLooksUpAreWhereItLooksForThem) {
  for (auto& name : joined({{"trainbtn", "BackBg", "Ch0", "Ch1", "Ch2", "TrainBg", "itemBg"},
                            numbered("dummy", 0, kBags - 1)}))
    at(*root_, name);
  for (auto* particle : {"Star", "Complation"})
    EXPECT_NE(dynamic_cast<eng::ParticleSystem*>(root_->child(particle)), nullptr) << particle;
  // The flag's picture is changed while the job runs, so a plain node would not do.
  EXPECT_NE(dynamic_cast<eng::Sprite*>(at(*at(*root_, "BackBg"), "flag")), nullptr);
  for (int k = 0; k < kBags; ++k) {
    at(*train(), named("item", k));
    at(*cart(), named("item", k));
  }
  EXPECT_TRUE(events("error").empty());
}

TEST_F(BagloadingAssetsTest, AnimationsTheJobPlaysExistAndEveryKeyLiesInOne) {
  testing_support::expectAnimationsAndReachableKeys(played_animations());
}

TEST_F(BagloadingAssetsTest, TargetsStartClosedAndLoadedBagsFaintUnderEveryTimeline) {
  // Frame 0 is applied first, because keys there can override what the file gives the nodes.
  for (auto [node, file] : {std::pair{root_.get(), "Bagloading.csb"},
                            std::pair{at(*root_, "TrainBg"), "BagloadingTrain.csb"}})
    Timeline::attach(*node, file)->hold(0);
  for (int k = 0; k < kBags; ++k) {
    EXPECT_EQ(at(*root_, named("dummy", k))->scale_x(), 0) << k;
    // Opacity has to lie strictly between 0 and 255: full would look loaded already, and 0 would
    // hide the place.
    EXPECT_LT(at(*train(), named("item", k))->opacity(), 255) << k;
    EXPECT_GT(at(*train(), named("item", k))->opacity(), 0) << k << " shows its place";
  }
}

TEST_F(BagloadingAssetsTest, EachMoveBringsTheNextVansPlacesOntoTheirTargets) {
  auto* t = Timeline::attach(*at(*root_, "TrainBg"), "BagloadingTrain.csb");
  t->hold(0);
  EXPECT_GT(at(*train(), "Engine")->world_bounds().min_x(), 960) << "waits off to the right";
  const char* const moves[] = {"TrainComing", "TrainMove0", "TrainMove1", "TrainMove2",
                               "TrainMove3"};
  for (int van = 0; van < 5; ++van) {
    SCOPED_TRACE(moves[van]);
    play_through(t, *at(*root_, "TrainBg"), moves[van]);
    // Three bags to a van: van 2 holds bags 6, 7 and 8.
    for (int k = 3 * van; k < 3 * van + 3; ++k) {
      Node* target = at(*root_, named("dummy", k));
      // A closed target has scale 0 and so an empty box; it is opened here to give the box its
      // real size.
      target->set_scale(1);
      Rect box = target->bounds();
      EXPECT_TRUE(box.contains(at(*train(), named("item", k))->world_bounds().center())) << k;
      EXPECT_GE(box.min_x(), 0);
      EXPECT_LE(box.max_x(), 960);
    }
  }
  play_through(t, *at(*root_, "TrainBg"), "TrainOut");
  EXPECT_LT(at(*train(), "Van4")->world_bounds().max_x(), 0) << "gone to the left";
}

TEST_F(BagloadingAssetsTest, TheCartSharesTheLayersSpaceAndOnlyItsSlidesMoveTheBags) {
  Node* panel = cart();
  // With origin, anchor and scale like this, a point in the cart has the same coordinates in the
  // layer, so the job can put a held bag at the finger's position without converting it.
  EXPECT_EQ(panel->position(), (Vec2{0, 0}));
  EXPECT_EQ(panel->anchor(), (Vec2{0, 0}));
  EXPECT_EQ(panel->scale_x(), 1);
  EXPECT_EQ(panel->size().w, 960);
  EXPECT_EQ(panel->size().h, 640);
  auto* t = Timeline::attach(*panel, "Bagloadingitem.csb");
  t->hold(0);
  for (int k = 0; k < kBags; ++k)
    EXPECT_GT(at(*panel, named("item", k))->bounds().min_x(), 960) << k << " waits off screen";
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    play_through(t, *panel, named("SlideCome", g));
    // Five bags to a group: group 1 is bags 5 to 9.
    for (int k = 5 * g; k < 5 * g + 5; ++k) {
      Rect box = at(*panel, named("item", k))->bounds();
      EXPECT_GE(box.min_x(), 0) << k;
      EXPECT_LE(box.max_x(), 960) << k;
      EXPECT_LE(box.max_y(), 250) << k << " below the train";
      // The first bag of a group is skipped, as the bag before it belongs to another group.
      if (k > 5 * g) {
        EXPECT_FALSE(box.intersects(at(*panel, named("item", k - 1))->bounds())) << k;
      }
    }
    // A bag held by the finger stays under it whatever the cart plays meanwhile.
    Node* held = at(*panel, named("item", 5 * g + 2));
    // Away from the bag's place on the cart, so a clip with position keys for this bag would pull
    // it back and fail the check.
    held->set_position(480, 330);
    for (auto& clip : {named("itemAni", g), named("itemEmpty", g)}) {
      play_through(t, *panel, clip);
      EXPECT_EQ(held->position(), (Vec2{480, 330})) << clip;
    }
    // itemEmpty ran last, the clip a pick-up starts, so a tilt left over from itemAni would show
    // here.
    EXPECT_EQ(held->rotation(), 0) << "picked up, it stands straight";
  }
}

TEST_F(BagloadingAssetsTest, FifteenBagsEachWithItsOwnLookInsideTheTrainToo) {
  std::set<std::string> looks;
  for (int k = 0; k < kBags; ++k) {
    auto* onCart = dynamic_cast<eng::Sprite*>(at(*cart(), named("item", k)));
    auto* inTrain = dynamic_cast<eng::Sprite*>(at(*train(), named("item", k)));
    // Stops here on a missing sprite, since both are dereferenced below.
    ASSERT_TRUE(onCart && inTrain) << k;
    looks.insert(onCart->image());
    EXPECT_EQ(inTrain->image(), onCart->image()) << k;
    EXPECT_TRUE(engine().files().find(onCart->image())) << onCart->image();
  }
  // The set drops duplicates, so fifteen entries mean that no two bags share a picture.
  EXPECT_EQ(looks.size(), size_t(kBags));
}

TEST_F(BagloadingAssetsTest, TravellersWalkIntoViewBesideTheCartAndOutAgain) {
  auto* t = Timeline::attach(*root_, "Bagloading.csb");
  t->hold(0);
  const char* const ways[3][2] = {
      {"BoyCome", "BoyOut"}, {"GirlCome", "GirlOut"}, {"DriverCome", "DriverOut"}};
  // The first group is slid in to give the bags their places on screen; while they wait off to the
  // right the comparison would prove nothing.
  auto* slide = Timeline::attach(*cart(), "Bagloadingitem.csb");
  play_through(slide, *cart(), "SlideCome0");
  Rect firstBag = at(*cart(), "item0")->bounds();
  for (int i = 0; i < 3; ++i) {
    Node* who = at(*root_, named("Ch", i));
    EXPECT_LT(who->bounds().max_x(), 0) << i << " waits off screen";
    play_through(t, *root_, ways[i][0]);
    Rect box = who->bounds();
    EXPECT_GE(box.min_x(), 0) << i;
    EXPECT_LT(box.max_x(), firstBag.min_x()) << i << " beside the cart, not over its bags";
    play_through(t, *root_, ways[i][1]);
    EXPECT_LT(who->bounds().max_x(), 0) << i << " gone";
  }
}

TEST_F(BagloadingAssetsTest, ATravellersBreathingAndActionsMoveDifferentParts) {
  for (int i = 0; i < 3; ++i) {
    std::string file = named("BagloadingCh", i) + ".csb";
    auto data = eng::read_scene_file(file);
    ASSERT_TRUE(data) << file;
    const eng::scene::Clip* breathing = nullptr;
    for (auto& c : data->clips)
      if (c.name == "Breathing") breathing = &c;
    ASSERT_NE(breathing, nullptr) << file;
    for (auto& track : data->tracks) {
      // Keys are taken to be in frame order, so the first and last give the track's span. If
      // Breathing ended at frame 60, keys from 10 to 50 or from 70 to 120 would pass and keys from
      // 50 to 70 would fail, because the looping breath and an action would then move the same
      // node.
      bool inBreathing = track.keys.front().frame <= breathing->last;
      bool after = track.keys.back().frame > breathing->last;
      EXPECT_FALSE(inBreathing && after) << file << ": " << track.node << " spans both";
    }
  }
}

TEST_F(BagloadingAssetsTest, EverySoundTheJobPlaysIsThere) {
  std::vector<std::string> sounds = {"sounds/Bagloadingstart.mp3", "sounds/train-sound.mp3",
                                     "sounds/selection.mp3", "sounds/completion-sound-1.mp3"};
  // The variant is picked at random while the job plays, so a missing one might go unnoticed in a
  // played run; all 3 and 11 are looked up here.
  for (int n = 0; n < 3; ++n) sounds.push_back(named("sounds/BagDragging/", n) + ".mp3");
  for (int n = 0; n < 11; ++n) sounds.push_back(named("sounds/BagPutting/", n) + ".mp3");
  for (auto& s : sounds) EXPECT_TRUE(engine().files().find(s)) << s;
  // The flag's pictures count from 1 to 25.
  for (int n = 1; n < 26; ++n) EXPECT_TRUE(engine().files().find(named("Flag/", n) + ".png")) << n;
}

}  // namespace
