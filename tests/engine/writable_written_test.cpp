// The engine says when a step wrote into the writable folder, so a host can persist it.
#include <gtest/gtest.h>

#include "engine/offscreen_frame.h"
#include "tests/support/fixture.h"

namespace {

using testing_support::EngineTest;

// Counts the engine's calls to its hook, starting from an empty running scene.
class WritableWrittenTest : public EngineTest {
 protected:
  WritableWrittenTest() {
    director().run_first(std::make_unique<eng::Scene>("Empty"));
    engine().on_writable_written = [this] { ++calls_; };
  }
  int calls_ = 0;
};

TEST_F(WritableWrittenTest, AStepThatChangedNoKeyWritesNothing) {
  steps(3);
  EXPECT_EQ(calls_, 0);
}

TEST_F(WritableWrittenTest, AStepThatChangedKeysWritesThemOnce) {
  engine().store().set_bool("soundState", false);
  engine().store().set_int("adData", 3);
  // Two changed keys make one call: the count goes by step and not by key, and later steps without
  // a change add none.
  steps(1);
  EXPECT_EQ(calls_, 1);
  steps(2);
  EXPECT_EQ(calls_, 1);
}

TEST_F(WritableWrittenTest, ASavedCaptureIsAWriteAndAFailedOneIsNot) {
  // No frame writer is installed yet, so this capture fails; the one requested after
  // install_frame_writer() is counted.
  engine().capture_next_frame("nothing-draws.png", nullptr);
  steps(1);
  EXPECT_EQ(calls_, 0);
  eng::install_frame_writer(engine());
  engine().capture_next_frame("GalleryImageName.png", nullptr);
  steps(1);
  EXPECT_EQ(calls_, 1);
}

}  // namespace
