// Each of the six jobs as its skeleton builds it: the buttons at the job's own places, the
// strip above the design area, the particle systems, an empty texture cache to start from,
// and the interstitial asked for on entering only by the first three jobs.
#include <gtest/gtest.h>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/textures.h"
#include "framework/job_scene.h"
#include "framework/navigation.h"
#include "tests/support/game_fixture.h"

namespace {

// The expected look of one job. The rows at the end of the file fill these fields by position, so
// a field added, removed or moved here must be matched in each row.
struct Values {
  int number;
  eng::Vec2 home, next, sound;
  // Hidden here means a horizontal scale of 0; the test does not look at the button's visible
  // flag.
  bool nextHidden;
  bool interstitial;
};

// gtest prints a parameter through this operator, so a failing case names its job instead of
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Values& v) {
  return out << "job " << v.number;
}

class JobSkeletonValuesTest : public testing_support::GameTest,
                              public ::testing::WithParamInterface<Values> {
 protected:
  framework::SceneFactory factory() const { return framework::job_factory(GetParam().number); }
  // Takes the job to be the scene's first child, so the scene must have one. A child of another
  // class gives null, which the caller has to check.
  static JobScene* job_of(eng::Scene& scene) {
    return dynamic_cast<JobScene*>(scene.children().front().get());
  }
};

TEST_P(JobSkeletonValuesTest, ButtonsStripAndBurstsStandWhereTheJobPutsThem) {
  const Values& v = GetParam();
  ASSERT_NE(factory(), nullptr);
  start(factory()());
  JobScene* job = job_of(*director().scene());
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->jobNumber(), v.number);
  EXPECT_EQ(job->homeButton->position(), v.home);
  EXPECT_EQ(job->nextButton->position(), v.next);
  EXPECT_EQ(job->soundButton->position(), v.sound);
  EXPECT_EQ(job->nextButton->scale_x(), v.nextHidden ? 0 : 1);
  for (eng::Node* button : {job->homeButton, job->nextButton}) EXPECT_EQ(button->z_order(), 1);

  // The strip is looked up by its image among the job's direct children. If several sprites showed
  // black.png, the last one would be checked.
  eng::Sprite* strip = nullptr;
  for (auto& child : job->children())
    if (auto* s = dynamic_cast<eng::Sprite*>(child.get()); s && s->image() == "black.png")
      strip = s;
  ASSERT_NE(strip, nullptr);
  // With the anchor at 0,0 the strip grows from its position, so y 640 puts it wholly above a
  // design area 640 high.
  EXPECT_EQ(strip->anchor(), (eng::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(strip->scale_x(), 9.8f);
  EXPECT_FLOAT_EQ(strip->scale_y(), 10.0f);
  EXPECT_EQ(strip->position(), (eng::Vec2{0, 640}));
  EXPECT_EQ(strip->z_order(), 20);

  struct Burst {
    eng::ParticleSystem* system;
    const char* file;
    eng::Vec2 at;
    int z;
  };
  const Burst bursts[] = {
      {job->endBurst, "particles/DressUpEnd.plist", {480, 320}, 5},
      {job->touchSparkle, "particles/tinyExp.plist", {480, 320}, 6},
      {job->cornerBurst, "particles/dressExp.plist", {510, 50}, 6},
  };
  for (const auto& b : bursts) {
    SCOPED_TRACE(b.file);
    EXPECT_EQ(b.system->file(), b.file);
    EXPECT_EQ(b.system->position(), b.at);
    EXPECT_EQ(b.system->z_order(), b.z);
    EXPECT_FALSE(b.system->emitting());
  }
  EXPECT_EQ(job->frameSprite->position(), (eng::Vec2{0, 0}));
  EXPECT_EQ(job->frameSprite->z_order(), 20);
  EXPECT_FALSE(job->frameSprite->visible());
}

TEST_P(JobSkeletonValuesTest, EnteringAsksForTheInterstitialOnlyInTheFirstThreeJobs) {
  start(factory()());
  auto sent = this->sent();
  // The adjacent raw literals join into one string and whole messages are compared, so key order
  // and spacing must match exactly. Counting also catches a request sent twice.
  size_t asked = std::count(sent.begin(), sent.end(),
                            R"({"calling_method_name":"loadAdMobInterstitial",)"
                            R"("calling_method_params":{"bundleid":"loadADMob"}})");
  EXPECT_EQ(asked, GetParam().interstitial ? 1u : 0u);
}

TEST_P(JobSkeletonValuesTest, AJobStartsFromAnEmptyTextureCache) {
  auto& textures = engine().textures();
  textures.remove_all();
  // The factory is called without starting the scene, so the count covers just what building the
  // job loads.
  auto first = factory()();
  size_t own = textures.count();  // the images the job asked for
  ASSERT_GT(own, 0u);
  // This stray image is what tells the two outcomes apart: if a job had 12 images of its own, a
  // cache that was not emptied would end at 13 instead of 12.
  textures.get("levelup/toy.png");  // an image of no job
  auto second = factory()();
  EXPECT_EQ(textures.count(), own) << "the cache was emptied before the job asked for its own";
}

// Job 5 is the one whose buttons stand in a column, and job 6 the one that starts with its next
// button hidden. The lambda's names must stay unique, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Jobs, JobSkeletonValuesTest,
    ::testing::Values(Values{1, {340, 560}, {480, 560}, {410, 560}, false, true},
                      Values{2, {40, 550}, {180, 550}, {110, 550}, false, true},
                      Values{3, {520, 550}, {680, 550}, {600, 550}, false, true},
                      Values{4, {700, 550}, {860, 550}, {780, 550}, false, false},
                      Values{5, {40, 550}, {40, 410}, {40, 480}, false, false},
                      Values{6, {40, 550}, {210, 550}, {120, 550}, true, false}),
    [](const auto& info) { return "Job" + std::to_string(info.param.number); });

}  // namespace
