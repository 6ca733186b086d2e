#pragma once
// A fresh engine on the built asset tree (with the game's search paths) and a temporary
// writable folder, for tests of scenes and jobs. The trace is collected in memory.
#include <gtest/gtest.h>

#include "tests/fixture.h"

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
};

}  // namespace testing_support
