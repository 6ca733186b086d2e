/*
 * Builds the board selection from its csb layouts and turns a touch into either a scene change or
 * a request for an unlocking video. init looks up the nodes, attaches the timelines and polls the
 * store, and collectData copies the video keys into the flags that chooseBoard tests. on_enter
 * adds the particle and the home button that the touch handlers dereference, so it has to run
 * before the first touch is handled. The home button and the boards both leave through leaveTo,
 * which shuts down input and sound before the next scene is made.
 */
#include "scenes/selection.h"

#include <string>

#include "bridge/ndk_helper.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/create.h"
#include "framework/navigation.h"
#include "keys/keys.h"
#include "scenes/main_menu.h"

namespace {

// Boards 4, 5 and 6 are locked until their video has been watched.
struct Lock {
  const char* node;
  const char* message;
};
// Entry i belongs to board i + 4, the same order as locks and the unlocked array in chooseBoard,
// so board 4 asks for the 30 video and board 6 for the 10 one. Changing the order here means
// changing it there too.
constexpr Lock kLocks[3] = {
    {"lock1", "callUnityAd30"},
    {"lock2", "callUnityAd20"},
    {"lock", "callUnityAd10"},
};

// Where the home button leads.
constexpr framework::SceneFactory kMainMenu = &MainMenu::createScene;

}  // namespace

std::unique_ptr<eng::Scene> GamePlaySceneSelection::createScene() {
  return framework::scene_of("GamePlaySceneSelection", create());
}

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
  return framework::create<GamePlaySceneSelection>();
}

bool GamePlaySceneSelection::init() {
  auto& e = eng::engine();
  // Comes before the layouts are loaded, so that it drops textures cached earlier and not those of
  // this scene.
  e.textures().remove_all();
  e.touches().add_accelerometer(*this, [](eng::Vec2) {});
  e.touches().add(*this, {.began = [this](eng::Vec2 p) { return onTouchBegan(p); },
                          .moved = [this](eng::Vec2 p) { onTouchMoved(p); },
                          .ended = [this](eng::Vec2 p) { onTouchEnded(p); },
                          .cancelled = [this](eng::Vec2 p) { onTouchEnded(p); },
                          .swallow = true});
  setSceneScale(this);

  addBannerFill();

  selectionRoot = add(eng::load_scene_file("selection.csb"), 0);
  selectionTimeline = eng::Timeline::attach(*selectionRoot, "selection.csb");
  selectionTimeline->hold(0);

  playAnimation(selectionRoot->lookup("item0"), 19, "Animation/6/", 0.5f, -1, false);
  for (const char* item : {"item1", "item2", "item3"})
    playAnimation(selectionRoot->lookup(item), 17, "Animation/7/", 0.1f, -1, false);

  buttonPanel = selectionRoot->lookup("ButtonBg");
  buttonTimeline = eng::Timeline::attach(*buttonPanel, "selectionButton.csb");
  buttonTimeline->hold(0);
  // A second timeline on the same panel and layout, so that the circle clip picked in
  // on_enter_finished and ButtonAni each have a timeline of their own.
  highlightTimeline = eng::Timeline::attach(*buttonPanel, "selectionButton.csb");
  highlightTimeline->hold(0);
  buttonTimeline->play("ButtonAni", true);

  eng::Node* back = selectionRoot->lookup("BackBg");
  eng::Timeline* backTimeline = eng::Timeline::attach(*back, "MainMenuBack.csb");
  backTimeline->hold(0);
  backTimeline->play("BackAni", true);

  // Index i holds the node of board i + 1, which is why onTouchBegan adds 1 before it calls
  // chooseBoard.
  for (size_t i = 0; i < boards.size(); ++i)
    boards[i] = buttonPanel->lookup("board" + std::to_string(i + 1));
  for (size_t i = 0; i < locks.size(); ++i) locks[i] = buttonPanel->lookup(kLocks[i].node);

  // The answer to a video can arrive while this scene is up, so the keys are read again every 0.2
  // s. The direct call below fills the flags without waiting for the first interval; both need the
  // locks looked up first.
  schedule("collectDataKey", 0.2, [this](double dt) { collectData(dt); });
  collectData(0);
  return true;
}

void GamePlaySceneSelection::collectData(double) {
  auto& store = eng::engine().store();
  unlocked10 = store.get_bool(keys::video10Viewed, false);
  unlocked20 = store.get_bool(keys::video20Viewed, false);
  unlocked30 = store.get_bool(keys::video30Viewed, false);
  // The indices run against the numbers in the names: the 10 video opens board 6, whose lock is
  // the last entry.
  if (unlocked10) locks[2]->set_visible(false);
  if (unlocked20) locks[1]->set_visible(false);
  if (unlocked30) locks[0]->set_visible(false);
}

void GamePlaySceneSelection::on_enter() {
  addSoundButton(600, 45, this);
  showSoundBtn();
  auto particle = std::make_unique<eng::ParticleSystem>("particles/tinyExp.plist");
  particle->set_position(480, 320);
  touchParticle = add(std::move(particle), 6);
  // Stopped at once, so that the particle stays idle until onTouchBegan restarts it.
  touchParticle->stop();
  auto home = eng::Sprite::make("home.png");
  home->set_position(530, 45);
  homeButton = add(std::move(home), 5);
}

void GamePlaySceneSelection::on_enter_finished() {
  stopAllEffect();
  int n = eng::engine().store().get_int(keys::HandPointerPosition, 0);
  // The clips run from circle0 to circle5, so a stored 2 plays circle2, while 6, the last board,
  // wraps to circle0. A missing key also gives circle0.
  if (n == 6) n = 0;
  highlightTimeline->play("circle" + std::to_string(n), false);
  selectionTimeline->play("CloudMove", true);
}

// Returns true only for a touch that hits neither the home button nor a board. The first box that
// contains the point wins, with the home button tested before the boards.
bool GamePlaySceneSelection::onTouchBegan(eng::Vec2 world) {
  if (!isSceneTouchEnable()) return false;
  eng::Vec2 p = to_local(world);
  touchParticle->set_position(p);
  touchParticle->restart();
  if (homeButton->bounds().contains(p)) {
    leaveTo(kMainMenu);
    return false;
  }
  // The boards report their boxes in the panel's space, which lies on the layer's.
  for (size_t i = 0; i < boards.size(); ++i) {
    if (boards[i]->bounds().contains(p)) {
      chooseBoard(int(i) + 1);
      return false;
    }
  }
  return true;
}

void GamePlaySceneSelection::onTouchMoved(eng::Vec2 world) {
  touchParticle->set_position(to_local(world));
}

void GamePlaySceneSelection::onTouchEnded(eng::Vec2) {
  touchParticle->stop();
}

// Board 5 gives index 1: while unlocked20 is false, callUnityAd20 is sent and the scene stays.
// Boards 1 to 3 fail the first test, so the index is never negative.
void GamePlaySceneSelection::chooseBoard(int board) {
  const bool unlocked[3] = {unlocked30, unlocked20, unlocked10};
  if (board >= 4 && !unlocked[board - 4]) {
    bridge::SendMessageWithParams(kLocks[board - 4].message);
    return;
  }
  leaveTo(framework::job_factory(board));
}

void GamePlaySceneSelection::leaveTo(framework::SceneFactory next) {
  // Tested before anything is torn down, so that the scene keeps its touch handlers when there is
  // nowhere to go.
  if (!next) return;
  // The handlers go first, and before next() is called, because a new scene may register its own
  // while it is created, as init does here. stopAllEffect has to precede playEffect, or it would
  // cut off the selection sound.
  eng::engine().touches().remove_all();
  stop_all_actions();
  stopAllEffect();
  playEffect("sounds/selection.mp3");
  runScene(next());
}
