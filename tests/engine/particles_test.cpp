// Particle systems: bursts that end by themselves, restart and stop with their trace events,
// drawing through the software renderer, and damaged description files.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/offscreen_frame.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "tests/support/scene_fixture.h"

using namespace eng;
using testing_support::SceneTest;

namespace {

// Runs one particle system in a scene of its own and looks for its particles in a frame drawn off
// screen.
class ParticlesTest : public SceneTest {
 protected:
  // The scene owns the system and the director takes the scene, so the pointer given back is good
  // only while that scene lives.
  ParticleSystem* start(const std::string& file, Vec2 at = {480, 320}) {
    auto scene = std::make_unique<Scene>("Test");
    auto* p = scene->add(std::make_unique<ParticleSystem>(file));
    p->set_position(at);
    director().run_first(std::move(scene));
    return p;
  }
  // Pixels near the design point that are clearly red (the test burst starts red).
  int red_pixels_near(Vec2 at) {
    OffscreenFrame frame(engine(), {960, 640});
    frame.render();
    int n = 0;
    // Design y runs up and surface rows run down, hence 640 - y. For {480, 320} this scans rows
    // 260 to 339 and columns 440 to 519, reaching further above the point than below it.
    for (int y = int(640 - at.y) - 60; y < int(640 - at.y) + 20; ++y)
      for (int x = int(at.x) - 40; x < int(at.x) + 40; ++x) {
        auto c = testing_support::pixel(frame.surface(), x, y);
        // The limit on green keeps white and yellow pixels out of the count; a black background
        // already fails on red.
        n += c.r > 100 && c.g < 100;
      }
    return n;
  }
};

TEST_F(ParticlesTest, ABurstEndsByItself) {
  ParticleSystem* p = start("particles/heart.plist");
  EXPECT_TRUE(p->emitting());
  seconds(0.1);
  EXPECT_TRUE(p->emitting());
  EXPECT_GT(red_pixels_near({480, 320}), 0);
  seconds(0.1);
  EXPECT_FALSE(p->emitting());
  EXPECT_EQ(p->particle_count(), 20u);  // 0.2 s at 100 a second
  // Now 0.8 s after the start, so even a particle emitted at the end of the burst has had about
  // 0.6 s to die.
  seconds(0.6);
  EXPECT_EQ(p->particle_count(), 0u);
  EXPECT_EQ(red_pixels_near({480, 320}), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ParticlesTest, RestartAndStopAreTracedByNameOrFile) {
  ParticleSystem* unnamed = start("particles/heart.plist");
  // Stopped before the first step, so the burst never gets to emit: 0.3 s later there is still no
  // particle.
  unnamed->stop();
  seconds(0.3);
  EXPECT_FALSE(unnamed->emitting());
  EXPECT_EQ(unnamed->particle_count(), 0u);
  unnamed->restart();
  EXPECT_TRUE(unnamed->emitting());
  seconds(0.1);
  EXPECT_GT(unnamed->particle_count(), 0u);
  size_t before = unnamed->particle_count();
  unnamed->stop();
  steps(1);
  // Not an equality, since a living particle may reach its end during this one step.
  EXPECT_LE(unnamed->particle_count(), before);  // the living ones go on, no new ones

  compile("girl");
  compile("menu");
  auto menu = load_scene_file("menu.csb");
  // The cast gives null for a missing child as well as for one of another type. The pointer
  // belongs to menu, which must outlive its use.
  auto* heart = dynamic_cast<ParticleSystem*>(menu->child("Heart"));
  ASSERT_TRUE(heart);
  heart->restart();

  auto ev = events("particle");
  // Starting a system leaves no event of its own, only the four calls do. The count must hold
  // before the loop, which indexes expected by the events' number.
  ASSERT_EQ(ev.size(), 4u);
  const std::pair<const char*, const char*> expected[] = {{"particles/heart.plist", "stop"},
                                                          {"particles/heart.plist", "restart"},
                                                          {"particles/heart.plist", "stop"},
                                                          {"Heart", "restart"}};
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].str("node"), expected[i].first) << i;
    EXPECT_EQ(ev[i].str("op"), expected[i].second) << i;
  }
}

TEST_F(ParticlesTest, BadDescriptionLinesAreReportedAndTheRestKept) {
  std::ofstream(assets_ / "particles/bad.plist") << "rate = 10\n"
                                                    "# a comment\n"
                                                    "speed 40\n"
                                                    "shine = 3\n"
                                                    "max = 0\n"
                                                    "lifetime = 1 two\n"
                                                    "duration = -2\n"
                                                    "start_color = 1 2 3\n"
                                                    "end_size = 4 0\n";
  ParticleSystem* p = start("particles/bad.plist");
  const std::vector<std::string> expected = {
      "particle file particles/bad.plist line 3: expected key = value",
      "particle file particles/bad.plist line 4: unknown key 'shine'",
      "particle file particles/bad.plist line 5: bad value for max (a count 1..5000)",
      "particle file particles/bad.plist line 6: bad value for lifetime (seconds and spread, "
      "0..60)",
      "particle file particles/bad.plist line 7: bad value for duration (seconds, or -1 for "
      "endless)",
      "particle file particles/bad.plist line 8: bad value for start_color (r g b a, each "
      "0..255)",
  };
  EXPECT_EQ(errors(), expected);
  seconds(1);
  EXPECT_EQ(p->particle_count(), 10u);  // rate kept, endless by default, lifetime 1 s
}

TEST_F(ParticlesTest, AMissingDescriptionIsReportedAndEmitsNothing) {
  ParticleSystem* p = start("particles/none.plist");
  p->restart();
  seconds(1);
  EXPECT_EQ(p->particle_count(), 0u);
  // One report only, though the system was started and then restarted. The size is asserted first
  // because errors()[0] needs an element.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "particle file not found: particles/none.plist");
}

TEST_F(ParticlesTest, TheGamesDescriptionsReadCleanly) {
  const auto root = std::filesystem::path(STATION_TEST_DATA) / "../../assets";
  for (auto* name :
       {"particles/tinyExp.plist", "particles/DressUpEnd.plist", "particles/dressExp.plist",
        "particles/click_1.plist", "Adloading/title.plist"}) {
    auto d = parse_particle_description(testing_support::read_text(root / name), name);
    EXPECT_GT(d.rate, 0) << name;
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
