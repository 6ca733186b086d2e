#pragma once
// A fresh engine on the built asset tree (with the game's search paths) and a temporary
// writable folder, for tests of scenes and jobs. The trace is collected in memory.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/particles.h"
#include "tests/support/fixture.h"

namespace testing_support {

class GameTest : public EngineTest {
 protected:
  GameTest();
  ~GameTest() override;
  // Runs `scene` as the first scene (no fade).
  void start(std::unique_ptr<eng::Scene> scene);
  // A touch at p: began, then one frame; ended, then one frame.
  void tap(eng::Vec2 p);
  void down(eng::Vec2 p);
  void move(eng::Vec2 p);
  void up(eng::Vec2 p);
  // The centre of a node's box in design space (the node must exist).
  eng::Vec2 center_of(const std::string& name);
  eng::Node* node(const std::string& name);
  // Text of every "send" event so far.
  std::vector<std::string> sent() const;
  // Game time of the first event `ev` whose field `field` equals `value`, or -1.
  double time_of(const std::string& ev, const std::string& field, const std::string& value) const;

  double now() const;
  // Runs until game time t (whole frames).
  void until(double t);
  // An item let go away from its target flies back: home 0.3 s after `released`, the job
  // `busy` until 0.5 s after it and free from then on. Runs the game to that moment.
  void expectFlyBack(const eng::Node& item, eng::Vec2 home, double released, const bool& busy);
  // A tap at p that a busy job refuses: its sparkle answers there all the same, and goes on
  // past the lift, which stops the sparkle of a touch the job took.
  void tapRefused(const eng::ParticleSystem& sparkle, eng::Vec2 p);

  // What the child sees and hears start, as a table: animations, effects and particle bursts
  // from `from` to `to`, each as (seconds after `from`, file, name). A looped animation's name
  // ends in " looped"; an effect's file is "effect", a burst's "particle". The finger's
  // sparkle is left out, as it restarts on every touch.
  using Step = std::tuple<double, std::string, std::string>;
  std::vector<Step> stepsSince(double from, double to) const;
  static void expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected);
};

}  // namespace testing_support
