// The track-finding job's scene files and art against what the job does with them: the nodes
// it looks up where it looks for them, the animations it plays, the state everything starts
// in, pieces that fit their own gap and no other, pieces the tray never moves under the
// finger, and trains that stop short of each gap and leave the screen at the end.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_checks.h"

namespace {

using eng::Node;
using eng::Timeline;

// Checks the track-finding art without starting the job: the constructor loads TrackFinding.csb,
// and small accessors look up lines, gaps, laid segments and loose pieces by name, reporting any
// that is absent. held puts a scene file's timeline on its first frame and playThrough runs one
// animation to its end, so that positions can be measured before and after. Shapes are compared
// pixel by pixel through coverage and differing. The three lines have 4, 3 and 4 pieces, and the
// tests loop over this table.
constexpr int kPieces[3] = {4, 3, 4};

std::string n(const std::string& prefix, int i) {
  return prefix + std::to_string(i);
}

std::string pieceName(int t, int i) {
  return n("Track", t + 1) + n("item", i);
}

class TrackFindingAssetsTest : public testing_support::GameTest {
 protected:
  TrackFindingAssetsTest() : root(eng::load_scene_file("TrackFinding.csb")) {}
  // Passes a null parent on as null, so a broken chain such as line, "bg", segment is reported by
  // name at each level instead of crashing in the lookup.
  Node* at(Node* parent, const std::string& name) {
    Node* found = parent ? parent->child(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  Node* line(int t) { return at(root.get(), n("Track", t)); }
  Node* panel() { return at(root.get(), "ButtonBg"); }
  Node* gap(int t, int i) { return at(line(t), n("dummy", i)); }
  Node* segment(int t, int i) { return at(at(line(t), "bg"), n("Track", i)); }
  Node* piece(int t, int i) { return at(panel(), pieceName(t, i)); }
  // Steps at the game's 30 frames a second and stops after 10000 frames, so an animation that does
  // not end cannot hang the test.
  static void playThrough(Timeline* t, Node& owner, const std::string& name) {
    t->play(name, false);
    for (int f = 0; f < 10000 && t->playing(); ++f) t->step(owner, 1.0 / 30);
  }
  // Holding frame 0 gives the state the scene shows before any animation has been played.
  static Timeline* held(Node* node, const std::string& file) {
    auto* t = Timeline::attach(*node, file);
    t->hold(0);
    return t;
  }
  std::unique_ptr<Node> root;
};

TEST_F(TrackFindingAssetsTest, EveryNodeTheJobLooksUpIsWhereItLooks) {
  for (const char* name : {"BackBg", "ButtonBg", "Track0", "Track1", "Track2", "Complation"})
    at(root.get(), name);
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < kPieces[t]; ++i) {
      SCOPED_TRACE(pieceName(t, i));
      piece(t, i);
      gap(t, i);
      segment(t, i);
    }
  EXPECT_TRUE(events("error").empty());
}

TEST_F(TrackFindingAssetsTest, EveryAnimationTheJobPlaysExistsAndEveryKeyLiesInOne) {
  // The order matters: entry 2 is the tray's file, and the loop below adds each line's itemCome,
  // itemAni and itemEmpty to it by that index.
  std::vector<testing_support::FileNames> table = {
      {"TrackFinding.csb", {"TrainMove0", "TrainMove1", "TrainMove2", "TrainMove3", "Empty"}},
      {"TrackFindingBack.csb", {"BackAni"}},
      {"TrackFindingButton.csb", {"itemOut0", "itemOut2"}},
  };
  for (int t = 0; t < 3; ++t) {
    table.push_back(
        {n("TrackFindingTrain", t + 1) + ".csb",
         {"RemoveText", "TrainMove0", "TrainMove1", "TrainMove2", "TrainMove3", "TrainOut"}});
    for (const char* clip : {"itemCome", "itemAni", "itemEmpty"})
      table[2].names.push_back(n(clip, t));
  }
  testing_support::expectAnimationsAndReachableKeys(table);
}

TEST_F(TrackFindingAssetsTest, GapsStartClosedLaterLinesHiddenAndNothingLaidOrOnTheTray) {
  auto* tray = held(panel(), "TrackFindingButton.csb");
  (void)tray;
  EXPECT_TRUE(line(0)->visible());
  EXPECT_FALSE(line(1)->visible());
  EXPECT_FALSE(line(2)->visible());
  for (int t = 0; t < 3; ++t) {
    held(line(t), n("TrackFindingTrain", t + 1) + ".csb");
    for (int i = 0; i < kPieces[t]; ++i) {
      SCOPED_TRACE(pieceName(t, i));
      EXPECT_EQ(gap(t, i)->scale_x(), 0);
      // A gap at scale 0 must not even contain its own centre, or a piece could be dropped into a
      // gap that is still closed.
      EXPECT_FALSE(gap(t, i)->bounds().contains(gap(t, i)->position()));
      EXPECT_FALSE(segment(t, i)->visible());
      EXPECT_LT(piece(t, i)->bounds().max_y(), 0) << "waits below the screen";
    }
  }
}

// The pixels of a piece's box that an image covers, the image drawn at `scale` (a gap's
// image is drawn at 0.75, its piece's at 1): each pixel's centre looked up in the image.
std::vector<bool> coverage(const std::filesystem::path& file, float scale) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  EXPECT_NE(loaded, nullptr) << file;
  if (!loaded) return {};
  // Brings every image to four bytes a pixel in the order red, green, blue, alpha, so that the
  // alpha can be read as byte 3 whatever format the file has.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const int w = int(std::lround(s->w * scale)), h = int(std::lround(s->h * scale));
  std::vector<bool> out;
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Maps the middle of an output pixel back to the image: at scale 0.75, x = 1 gives 1.5 /
      // 0.75 = 2. The minimum keeps rounding of the size from reaching past the last column.
      int sx = std::min(s->w - 1, int((x + 0.5f) / scale));
      int sy = std::min(s->h - 1, int((y + 0.5f) / scale));
      // The row is found through pitch, since rows may be padded; a pixel counts as covered when
      // it is more than half opaque.
      out.push_back(static_cast<Uint8*>(s->pixels)[sy * s->pitch + sx * 4 + 3] > 127);
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

int differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  // Images of different size cannot be matched pixel by pixel, so they count as differing
  // everywhere, which is far above either limit used below.
  if (a.size() != b.size()) return int(std::max(a.size(), b.size()));
  int d = 0;
  for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
  return d;
}

TEST_F(TrackFindingAssetsTest, EachPieceFitsItsOwnGapAndNoOtherOfItsLine) {
  auto image = [this](Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    auto file = sprite ? engine().files().find(sprite->image()) : std::nullopt;
    EXPECT_TRUE(file) << (node ? node->name() : "?");
    return file.value_or("");
  };
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < kPieces[t]; ++i) {
      SCOPED_TRACE(pieceName(t, i));
      auto shape = coverage(image(piece(t, i)), 1);
      // The covered pixels of the piece, not its whole box, are the measure, so the limits mean
      // the same for large and small pieces.
      double area = double(std::count(shape.begin(), shape.end(), true));
      auto laid = dynamic_cast<eng::Sprite*>(segment(t, i));
      ASSERT_NE(laid, nullptr);
      EXPECT_EQ(laid->image(), dynamic_cast<eng::Sprite*>(piece(t, i))->image())
          << "the laid piece looks like the loose one";
      // The laid segment replaces the loose piece exactly where the gap is, so the track joins up.
      EXPECT_EQ(segment(t, i)->position(), gap(t, i)->position());
      for (int j = 0; j < kPieces[t]; ++j) {
        // Pixels along the outline may round either way; another shape differs by whole
        // parts of its tabs.
        double part = double(differing(shape, coverage(image(gap(t, j)), 0.75f))) / area;
        if (i == j) {
          EXPECT_LT(part, 0.02) << "own gap";
        } else {
          EXPECT_GT(part, 0.03) << "gap " << j;
        }
      }
    }
}

TEST_F(TrackFindingAssetsTest, EachLinesPiecesComeUpApartAndNoOtherAnimationMovesThem) {
  auto* tray = held(panel(), "TrackFindingButton.csb");
  // The tray's own list of animations is read from the file, so one added later is checked as
  // well.
  auto data = eng::read_scene_file("TrackFindingButton.csb");
  ASSERT_TRUE(data);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    playThrough(tray, *panel(), n("itemCome", t));
    std::vector<eng::Vec2> home;
    for (int i = 0; i < kPieces[t]; ++i) {
      eng::Rect box = piece(t, i)->bounds();
      EXPECT_GE(box.min_y(), 0);
      EXPECT_LE(box.max_x(), 960);
      EXPECT_GE(box.min_x(), 0);
      EXPECT_LT(box.max_y(), 300) << "below the line";
      // Comparing with the earlier pieces covers each pair once; overlapping boxes would make it
      // unclear which piece a finger takes.
      for (int j = 0; j < i; ++j) EXPECT_FALSE(box.intersects(piece(t, j)->bounds())) << i;
      home.push_back(piece(t, i)->position());
    }
    // The finger holds every piece away from the tray while the others play.
    const eng::Vec2 finger{480, 330};
    // All pieces are put at a point off the tray. An animation with a position key for one of them
    // would pull it back and so be found out.
    for (int i = 0; i < kPieces[t]; ++i) piece(t, i)->set_position(finger);
    for (auto& c : data->clips) {
      // The itemCome animations are meant to move pieces, and they are played before a line can be
      // used.
      if (c.name.starts_with("itemCome")) continue;
      playThrough(tray, *panel(), c.name);
      for (int i = 0; i < kPieces[t]; ++i)
        EXPECT_EQ(piece(t, i)->position(), finger) << c.name << " moves piece " << i;
    }
    // Puts the pieces back on the tray before the next line is measured.
    for (int i = 0; i < kPieces[t]; ++i) piece(t, i)->set_position(home[size_t(i)]);
  }
}

TEST_F(TrackFindingAssetsTest, EachTrainStopsShortOfTheNextGapAndLeavesTheScreenAtTheEnd) {
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    auto* train = held(line(t), n("TrackFindingTrain", t + 1) + ".csb");
    Node* engine = line(t)->find("Engine");
    Node* carriage = line(t)->find("Carriage");
    ASSERT_TRUE(engine && carriage);
    // The engine's right edge in the world, as the trains run from left to right.
    auto front = [&] { return engine->world_bounds().max_x(); };
    EXPECT_LT(front(), 0) << "waits off the screen";
    playThrough(train, *line(t), "RemoveText");
    EXPECT_EQ(line(t)->find("Text")->scale_x(), 0);
    // There are four runs for each line. The middle line has three pieces, so its run 3 has no gap
    // ahead and must carry the train past the last one.
    for (int k = 0; k < 4; ++k) {
      playThrough(train, *line(t), n("TrainMove", k));
      if (k < kPieces[t]) {
        // Between 60 and 90 units before the gap's centre: far enough not to cover it, near enough
        // to look as if the train waits for it.
        EXPECT_LT(front(), gap(t, k)->position().x - 60) << "short of gap " << k;
        EXPECT_GT(front(), gap(t, k)->position().x - 90) << "close to gap " << k;
      } else {
        EXPECT_GT(front(), gap(t, k - 1)->position().x + 60) << "past the last gap";
        EXPECT_LE(front(), 960);
      }
    }
    playThrough(train, *line(t), "TrainOut");
    // The carriage comes last, so once its left edge is past 960 the whole train has left the
    // screen.
    EXPECT_GT(carriage->world_bounds().min_x(), 960) << "gone";
  }
}

}  // namespace
