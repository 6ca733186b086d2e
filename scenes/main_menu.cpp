/*
 * Runs the title scene from its introduction to the handover to the job selection. init loads the
 * layout and holds its timelines at their first frame, on_enter adds the sound button, click
 * effect and promotion panel, and on_enter_finished plays the introduction as one chain of timed
 * steps. Touches are accepted during the introduction, so play can cut it short. startGame then
 * silences the menu, brings the banner in and, after a pause, moves on once the assets are there.
 * The stored "isAdShowing" flag decides whether the menu answers touches at all.
 */
#include "scenes/main_menu.h"

#include "bridge/ndk_helper.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/assets_here.h"
#include "framework/create.h"
#include "framework/timeline_steps.h"
#include "keys/keys.h"
#include "scenes/main_ad.h"
#include "scenes/selection.h"

namespace {

const char* const kStoreLink = "market://search?q=pub:Marrowfen";
const char* const kSelectionSound = "sounds/selection.mp3";
const char* const kTrainSound = "sounds/train-sound.mp3";

// A timeline of `file` on `node`, showing its first frame.
eng::Timeline* held_timeline(eng::Node& node, const char* file) {
  auto* timeline = eng::Timeline::attach(node, file);
  timeline->hold(0);
  return timeline;
}

}  // namespace

std::unique_ptr<eng::Scene> MainMenu::createScene() {
  return framework::scene_of("MainMenu", create());
}

std::unique_ptr<MainMenu> MainMenu::create() {
  return framework::create<MainMenu>();
}

bool MainMenu::init() {
  auto& e = eng::engine();
  // Empties the texture cache before anything of this scene is loaded; done later, it would throw
  // out the menu's own textures.
  e.textures().remove_all();
  e.store().set_bool(keys::bannerAllowed, true);
  e.touches().add_accelerometer(*this, [](eng::Vec2) {});
  e.touches().add(*this, {.began = [this](eng::Vec2 p) { return onTouchBegan(p); },
                          .moved = {},
                          .ended = {},
                          .cancelled = {},
                          .swallow = true});
  leaving = false;
  titleArmed = false;
  // No job is marked when coming from the menu. LevelUp stores the finished job's number under
  // this key when home is pressed.
  e.store().set_int(keys::HandPointerPosition, 0);

  pendingClick_ = std::make_unique<eng::ParticleSystem>("particles/click_1.plist");
  menuRoot = add(eng::load_scene_file("mainMenu.csb"), 0);
  menuTimeline = held_timeline(*menuRoot, "mainMenu.csb");

  playButton = menuRoot->lookup("playBtn");
  playTimeline = held_timeline(*playButton, "MainplayBtn.csb");
  heartParticle = playButton->lookup<eng::ParticleSystem>("Heart");
  heartParticle->stop();

  moreButton = menuRoot->lookup("moreFun");
  moreTimeline = held_timeline(*moreButton, "MainmoreFun.csb");

  backdrop = menuRoot->lookup("BackBg");
  backdropTimeline = held_timeline(*backdrop, "MainMenuBack.csb");
  backdropTimeline->play("BackAni", true);

  girlNode = menuRoot->lookup("Girl");
  // Two timelines drive the same node: this one loops the breathing, while girlTimeline plays the
  // other movements without interrupting it.
  girlBreathTimeline = held_timeline(*girlNode, "MainGirl.csb");
  girlTimeline = held_timeline(*girlNode, "MainGirl.csb");
  girlBreathTimeline->play("Breathing", true);

  titleNode = menuRoot->lookup("title");
  titleTimeline = held_timeline(*titleNode, "Maintitle.csb");
  return true;
}

void MainMenu::on_enter() {
  framework::once_assets_here(
      *this, [this] { playbackGroundMusic("bg.mp3"); }, false);
  addSoundButton(60, 60, this);

  // The position is set before the move, since pendingClick_ is empty afterwards and only
  // clickParticle still points to the effect.
  pendingClick_->set_position(480, 320);
  clickParticle = add(std::move(pendingClick_), 6);
  clickParticle->stop();

  // Lies above the design area; shows only when the layer is shrunk for the banner.
  bannerFill = addBannerFill();

  auto& store = eng::engine().store();
  store.set_bool(keys::bannerAllowed, true);
  auto panel = mainAd::create(nullptr, this);
  // onTouchBegan refuses every touch while this flag is true, and the exit dialog leaves it true
  // when the player quits. Clearing it here makes sure the menu answers.
  store.set_bool(keys::isAdShowing, false);
  store.set_bool(keys::isOnMain, true);
  bridge::SendMessageWithParams("hideAd");
  // The menu starts at full height with the banner hidden; startGame asks for the banner on the
  // way out.
  set_scale_y(1.0f);
  // At z 30 the panel lies above the layout at 0 and the click effect at 6, and so does the exit
  // dialog opened inside it.
  promoPanel = add(std::move(panel), 30);

  setSceneScale(this);
}

void MainMenu::on_enter_finished() {
  using namespace eng::act;
  // These helpers copy the timeline pointer and the name into the action, because the steps run
  // long after this function has returned and references to the parameters would dangle.
  auto once = [](eng::Timeline* t, const char* name) {
    return call([=] { t->play(name, false); });
  };
  auto looped = [](eng::Timeline* t, const char* name) {
    return call([=] { t->play(name, true); });
  };
  auto effect = [this](const char* path) { return call([=, this] { playEffect(path); }); };
  auto fly_in = [this] {
    for (auto* t : {moreTimeline, titleTimeline, playTimeline}) t->play("inComing", false);
  };
  // The title is armed only here, after it has flown in, so a touch cannot start "touchani" in the
  // middle of the introduction.
  auto settle = [this] {
    for (auto* t : {playTimeline, moreTimeline, titleTimeline}) t->play("ani", true);
    girlTimeline->play("MainAni", true);
    titleArmed = true;
  };

  girlTimeline->play("MainAni0", false);
  run(steps::timed({
      {1.0, once(girlTimeline, "TrainAni")},
      {0.5, seq(once(menuTimeline, "TrainComing0"), effect(kTrainSound))},
      {3.0, once(menuTimeline, "GirlMove")},
      {0.5, once(girlTimeline, "TrainAni")},
      {0.5, seq(once(menuTimeline, "TrainComing1"), effect(kTrainSound))},
      {3.0, looped(menuTimeline, "TrainAni")},
      {0.5, effect("sounds/welcome.mp3")},
      {0.4, call(fly_in)},
      {2.0, call(settle)},
  }));
}

bool MainMenu::onTouchBegan(eng::Vec2 world) {
  // Read afresh on each touch, so the menu answers again as soon as the exit dialog has closed.
  // This also overwrites the value set by startGame; what prevents a second start is the removal
  // of the listeners there.
  leaving = eng::engine().store().get_bool(keys::isAdShowing, false);
  if (!isSceneTouchEnable() || leaving) return false;
  eng::Vec2 p = to_local(world);
  clickParticle->set_position(p);
  clickParticle->restart();
  if (moreButton->bounds().contains(p)) openStore();
  // Tested whether or not the store opened: a touch on both opens the store and plays.
  if (playButton->bounds().contains(p)) {
    startGame();
    return false;
  }
  if (titleArmed && titleNode->bounds().contains(p)) replayTitle();
  return true;
}

void MainMenu::openStore() {
  // Stopping comes before playing, or it would cut off the selection sound as well.
  stopAllEffect();
  playEffect(kSelectionSound);
  eng::engine().open_url(kStoreLink);
}

void MainMenu::startGame() {
  stopAllEffect();
  playEffect(kSelectionSound);
  leaving = true;
  playTimeline->play("outGoing", false);
  heartParticle->restart();

  auto& e = eng::engine();
  e.store().set_bool(keys::firstLoad, false);
  // From here on no further touch on play can start a second handover.
  e.touches().remove_all();
  // Ends whatever is left of the introduction, so that none of its steps fires while the menu is
  // leaving. It must stay ahead of the run below, which it would otherwise cancel too.
  stop_all_actions();
  stopAllEffect();

  loadBannerAd(this);
  e.store().set_bool(keys::isOnMain, false);
  bridge::SendMessageWithParams("showAd");
  bridge::SendMessageWithParams("requestAdMobInterstitial");

  using namespace eng::act;
  // The pause gives "outGoing" and the heart effect time to be seen before the scene changes.
  run(seq(wait(1.5), call([this] {
            playEffect(kSelectionSound);
            toSelection();
          })));
}

// At most once every 2 s.
void MainMenu::replayTitle() {
  titleArmed = false;
  playEffect("welcome.mp3");
  titleTimeline->play("touchani", false);
  using namespace eng::act;
  // A touch 1.9 s after the last replay is ignored; from 2 s on the title answers again. The wait
  // runs on the title node, apart from the menu's own actions.
  titleNode->run(seq(wait(2.0), call([this] { titleArmed = true; })));
}

// The selection and the jobs may still be on their way (the page's second package): the
// menu waits for them, and the page shows its loading train meanwhile.
void MainMenu::toSelection() {
  // The selection is created inside the callback, not before the call, so nothing of it is built
  // until its assets have arrived.
  framework::once_assets_here(
      *this, [this] { runScene(GamePlaySceneSelection::createScene()); }, true);
}
