// The jobs that end in a popup without buttons of its own: their home and next are the way
// on, so they are drawn as bright as before over the popup's darkening, which dims the rest.
#include <gtest/gtest.h>

#include "engine/offscreen_frame.h"
#include "engine/sprite.h"
#include "jobs/bagloading/bagloading_scene.h"
#include "jobs/traininner/traininner_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pixels.h"

namespace {

using testing_support::Rgb;

struct Job {
  const char* name;
  framework::SceneFactory scene;
};

class PopupWayOnTest : public testing_support::GameTest, public ::testing::WithParamInterface<Job> {
 protected:
  // The colour of the pixel at design point p, as the screen shows it now.
  Rgb at(eng::OffscreenFrame& frame, eng::Vec2 p) {
    frame.render();
    return testing_support::pixel(frame.surface(), int(p.x), int(640 - p.y));
  }
};

TEST_P(PopupWayOnTest, HomeAndNextShowAboveTheDarkening) {
  start(GetParam().scene());
  auto* job = dynamic_cast<JobScene*>(director().scene()->children().front().get());
  ASSERT_NE(job, nullptr);
  seconds(0.5);
  eng::OffscreenFrame frame(engine(), {960, 640});
  ASSERT_TRUE(frame.ok());
  const eng::Vec2 elsewhere = {480, 40};  // a point the darkening covers
  std::vector<eng::Vec2> buttons = {job->homeButton->position(), job->nextButton->position()};
  std::vector<Rgb> before;
  for (auto p : buttons) before.push_back(at(frame, p));
  Rgb bright = at(frame, elsewhere);

  job->runCompletion();
  seconds(1);  // the darkening has faded in
  for (size_t i = 0; i < buttons.size(); ++i) {
    Rgb now = at(frame, buttons[i]);
    EXPECT_TRUE(testing_support::near(now, before[i], 6))
        << (i == 0 ? "home " : "next ") << now << " was " << before[i];
  }
  Rgb dim = at(frame, elsewhere);
  EXPECT_LT(dim.r + dim.g + dim.b, bright.r + bright.g + bright.b) << "the rest is darkened";
}

INSTANTIATE_TEST_SUITE_P(Jobs, PopupWayOnTest,
                         ::testing::Values(Job{"Bagloading", &GamePlaySceneBagloading::createScene},
                                           Job{"TrainInner",
                                               &GamePlaySceneTrainInner::createScene}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
