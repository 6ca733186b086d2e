/*
 * Checks the base class loadAd through a bare subclass: frame animations, an endless pulse, the
 * sound button, the touch lock and the room made for a banner. The sound state, the lock and the
 * banner keys live in the engine's store, so separate objects see the same settings, and a test
 * must set a key before the call that reads it. Messages, music, effects and errors are read back
 * from the recorded trace.
 */
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "framework/load_ad.h"
#include "tests/support/fixture.h"

namespace {

class Probe : public loadAd {};

class FrameworkTest : public testing_support::EngineTest {
 protected:
  FrameworkTest() {
    auto scene = std::make_unique<eng::Scene>("Probe");
    layer_ = scene->add(std::make_unique<Probe>());
    director().run_first(std::move(scene));
  }
  ~FrameworkTest() override { director().shutdown(); }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (auto& e : events("send")) out.push_back(e.str("text"));
    return out;
  }
  Probe* layer_;
};

TEST_F(FrameworkTest, PlayAnimationFrameCounts) {
  struct Case {
    int count;
    bool reverse;
    std::vector<std::string> images;
  };
  // Forward, the images run from 1 to count - 1, so a count of 1 shows none. Reversed, they run
  // from count - 1 down to 0, so a count of 4 shows four.
  const Case cases[] = {
      {1, false, {}},
      {1, true, {"F/0.png"}},
      {4, false, {"F/1.png", "F/2.png", "F/3.png"}},
      {4, true, {"F/3.png", "F/2.png", "F/1.png", "F/0.png"}},
  };
  for (auto& c : cases) {
    auto* sprite = layer_->add(std::make_unique<eng::Sprite>());
    std::vector<std::string> shown;
    // Record every image the animation puts on the sprite, frame by frame.
    layer_->playAnimation(sprite, c.count, "F/", 0.1f, 1, c.reverse);
    std::string last;
    for (int f = 0; f < 30; ++f) {
      steps(1);
      // An image stays up for several steps, so only a change is recorded, and a sprite that has
      // no image yet is passed over.
      if (sprite->image() != last && !sprite->image().empty()) shown.push_back(sprite->image());
      last = sprite->image();
    }
    EXPECT_EQ(shown, c.images) << c.count << (c.reverse ? " reversed" : "");
    sprite->remove_from_parent();
  }
}

TEST_F(FrameworkTest, PlayAnimationWithRepeatMinusOneGoesOnAndAPassLastsItsFrames) {
  auto* sprite = layer_->add(std::make_unique<eng::Sprite>());
  layer_->playAnimation(sprite, 26, "Flag/", 0.1f, -1, false);
  seconds(2.4);
  EXPECT_EQ(sprite->image(), "Flag/25.png");  // the last of 25 frames, from 2.4 s to 2.5 s
  seconds(0.1);
  EXPECT_EQ(sprite->image(), "Flag/1.png");  // the second pass
  seconds(60);
  // After 62.5 s, which is 25 whole passes, the endless repeat is still a single action.
  EXPECT_EQ(sprite->action_count(), 1u);
}

TEST_F(FrameworkTest, ScaleUpDownPulsesForeverAndDiesWithItsNode) {
  auto* node = layer_->add(std::make_unique<eng::Node>());
  layer_->scaleUpDown(node, 0.3f, 1.1f, 1.0f);
  layer_->scaleUpDown(node, 0.3f, 1.1f, 1.0f);  // twice: two pulses at once
  EXPECT_EQ(node->action_count(), 2u);
  float biggest = 0;
  for (int f = 0; f < 36; ++f) {
    steps(1);
    // The scale is sampled once a step and the peak may fall between two samples, hence the
    // tolerance of 0.02 below.
    biggest = std::max(biggest, node->scale_x());
  }
  EXPECT_NEAR(biggest, 1.1f, 0.02f);
  EXPECT_NEAR(node->scale_x(), 1.0f, 1e-4);  // one whole pulse is 1.2 s
  node->remove_from_parent();
  // Two more seconds, in which a pulse that outlived the removal would still act on the node.
  steps(60);
}

TEST_F(FrameworkTest, TheSoundButtonMutesTheMusicButNotWhileTouchIsLocked) {
  engine().store().set_bool("soundState", true);
  Probe fresh;  // a scene's construction takes the sound state
  EXPECT_TRUE(fresh.soundOn);
  // layer_ was built by the fixture, before the key was set above, so its flag is set by hand.
  layer_->soundOn = true;
  layer_->addSoundButton(60, 60, layer_);
  ASSERT_NE(layer_->soundButton, nullptr);
  EXPECT_EQ(layer_->soundButton->image(), "soundOn.png");
  // The lock is closed only after fresh was built, since constructing a scene opens it.
  engine().store().set_bool("touchState", false);
  layer_->menuSoundCallback(layer_->soundButton);
  EXPECT_TRUE(layer_->soundOn);
  EXPECT_TRUE(engine().store().get_bool("soundState", false));
  seconds(0.2);
  EXPECT_NEAR(layer_->soundButton->scale_x(), 0.8f, 1e-3);  // the press still shows
  engine().store().set_bool("touchState", true);
  layer_->menuSoundCallback(layer_->soundButton);
  EXPECT_FALSE(layer_->soundOn);
  EXPECT_FALSE(engine().store().get_bool("soundState", true));
  EXPECT_FLOAT_EQ(engine().audio().music_volume(), 0);
  EXPECT_EQ(layer_->soundButton->image(), "soundOff.png");
  layer_->playbackGroundMusic("bg.mp3");  // off: nothing starts
  EXPECT_TRUE(events("music").empty());
  layer_->playEffect("sounds/selection.mp3");  // effects always play
  EXPECT_EQ(events("effect").size(), 1u);
  layer_->menuSoundCallback(nullptr);  // another sender does nothing
  EXPECT_FALSE(layer_->soundOn);
  layer_->hideSoundBtn();
  EXPECT_FALSE(layer_->soundMenu->visible());
  EXPECT_FALSE(layer_->soundMenu->enabled());
  layer_->showSoundBtn();
  EXPECT_TRUE(layer_->soundMenu->visible());
}

TEST_F(FrameworkTest, SetSceneScaleByTheBannerKeys) {
  struct Case {
    bool scaleY, allowed;
    int banner;
    float expected_scale;
    std::vector<std::string> sent;
    float screen_height = 640;  // device pixels; the design area is 640 high
    bool refused = false;       // one error line, and no room made
  };
  const std::string show = R"({"calling_method_name":"showAd"})";
  const std::string ask =
      R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";
  // The scale is 1 - banner / screen height: 90 of 640, 180 of 1280 and 45 of 320 all give
  // 0.859375. With scaleY set, showAd goes out whatever bannerAllowed says; without it,
  // loadAdMobBanner goes out only if the banner is allowed.
  const Case cases[] = {
      {false, false, 0, 1.0f, {}},
      {false, true, 0, 1.0f, {ask}},
      {true, false, 90, 1.0f - 90.0f / 640, {show}},
      {true, true, 0, 1.0f, {show}},
      {true, true, 639, 1.0f - 639.0f / 640, {show}},
      // Heights the screen cannot hold leave the scene as it is.
      {true, true, 640, 1.0f, {show}, 640, true},
      {true, true, 2147483647, 1.0f, {show}, 640, true},
      {true, true, -90, 1.0f, {show}, 640, true},
      {true, true, 90, 1.0f, {show}, 0, true},
      // The banner's height is in device pixels, so it is taken against the screen's.
      {true, true, 180, 1.0f - 180.0f / 1280, {show}, 1280},
      {true, true, 45, 1.0f - 45.0f / 320, {show}, 320},
  };
  for (auto& c : cases) {
    // Each case counts its own messages and errors, and a refused height must leave the scale of 1
    // that is set here.
    trace_.clear();
    layer_->set_scale(1);
    engine().store().set_bool("scaleY", c.scaleY);
    engine().store().set_bool("bannerAllowed", c.allowed);
    engine().store().set_int("adData", c.banner);
    // Keeps the width in the proportion 960 to 640, so a height of 1280 gets a width of 1920.
    engine().view().frame = {960 * c.screen_height / 640, c.screen_height};
    layer_->setSceneScale(layer_);
    layer_->setSceneScale(layer_);  // absolute, not cumulative
    EXPECT_FLOAT_EQ(layer_->scale_y(), c.expected_scale) << c.banner;
    EXPECT_FLOAT_EQ(layer_->scale_x(), 1.0f);
    // Squeezed towards the bottom edge: the strip at the top stays free.
    EXPECT_NEAR(layer_->to_world_point({960, 0}).y, 0, 1e-3);
    // With a banner of 90 on a screen of 640, the top edge lands at 550 and leaves 90 units free
    // above it.
    EXPECT_NEAR(layer_->to_world_point({960, 640}).y, 640 * c.expected_scale, 1e-3);
    // setSceneScale() ran twice, so the messages come twice, as does the error for a refused
    // height.
    std::vector<std::string> twice = c.sent;
    twice.insert(twice.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(sent(), twice);
    EXPECT_EQ(events("error").size(), c.refused ? 2u : 0u) << c.banner;
  }
  // loadBannerAd asks even where scenes may not.
  trace_.clear();
  engine().store().set_bool("scaleY", false);
  engine().store().set_bool("bannerAllowed", false);
  layer_->loadBannerAd(layer_);
  EXPECT_EQ(sent(), std::vector<std::string>{ask});
}

TEST_F(FrameworkTest, MusicSwitchedBackOnStaysSilentUntilASceneStartsIt) {
  engine().store().set_bool("soundState", false);
  Probe scene;           // entered with the music off
  scene.showSoundBtn();  // no button yet: nothing happens
  scene.hideSoundBtn();
  EXPECT_EQ(scene.soundMenu, nullptr);
  // Ignored while the sound is off, and not remembered: the switch below brings back the volume
  // but not this track.
  scene.playbackGroundMusic("bg.mp3");
  scene.addSoundButton(60, 60, layer_);
  EXPECT_EQ(scene.soundButton->image(), "soundOff.png");
  scene.menuSoundCallback(scene.soundButton);
  EXPECT_TRUE(engine().store().get_bool("soundState", false));
  EXPECT_FLOAT_EQ(engine().audio().music_volume(), 1);
  EXPECT_EQ(scene.soundButton->image(), "soundOn.png");
  EXPECT_TRUE(events("music").empty()) << "switching on starts nothing";
  scene.playbackGroundMusic("bg.mp3");
  ASSERT_EQ(events("music").size(), 1u);
  EXPECT_EQ(events("music")[0].str("path"), "bg.mp3");
}

TEST_F(FrameworkTest, EveryNewSceneOpensTheTouchLock) {
  engine().store().set_bool("touchState", false);
  Probe another;
  EXPECT_TRUE(another.isSceneTouchEnable());
  // The lock is shared: closing it through one scene closes it for layer_ too.
  another.disableSceneTouch();
  EXPECT_FALSE(layer_->isSceneTouchEnable());
}

}  // namespace
