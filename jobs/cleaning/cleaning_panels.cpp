// The three panels in which pieces are put in place one at a time: rubbish into the bin,
// board pieces onto their shadows, track pieces into the gaps of the rails.
#include <string>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/cleaning/cleaning_scene.h"

using framework::numbered;
using steps::loop;
using steps::once;

// Adds every item, with a null target where it has none, so that items and targets share the index
// k. With first_target 1, item 0 gets null and item 1 gets the node named by the prefix and 1.
// Without a prefix there are no targets, and the star is not looked up either.
void GamePlaySceneCleaning::setUpPanel(Panel& panel, const char* node, const char* file, int items,
                                       const char* target_prefix, int first_target) {
  panel.node = rootNode->lookup(node);
  panel.timeline = eng::Timeline::attach(*panel.node, file);
  panel.timeline->hold(0);
  for (int k = 0; k < items; ++k) {
    eng::Node* item = panel.node->lookup(numbered("item", k));
    bool has_target = target_prefix && k >= first_target;
    panel.add(item, has_target ? panel.node->lookup(numbered(target_prefix, k)) : nullptr);
  }
  if (target_prefix) panel.star = panel.node->lookup<eng::ParticleSystem>("star");
}

// Offers a single piece. The landing of piece k offers k + 1, so the order within a panel lies in
// those calls and a missed one would stop the panel.
void GamePlaySceneCleaning::offerPanelItem(Panel& panel, int k) {
  offerItem(panel, k, panel.timeline, numbered("itemAni", k));
}

void GamePlaySceneCleaning::openDustbin() {
  using namespace eng::act;
  once(dustbin.timeline, "BinCome");
  run(steps::timed({
      {1, call([this] {
         playEffect("sounds/spider-cleaning.mp3");
         offerPanelItem(dustbin, 0);
       })},
  }));
}

void GamePlaySceneCleaning::openBoard() {
  using namespace eng::act;
  // The fade runs on the panel and the wait on the scene, so both start together: the fade is over
  // at 2.0 s and the first piece is offered at 2.5 s.
  board.node->run(fade_in(2.0));
  run(seq(wait(2.5), call([this] { offerPanelItem(board, 0); })));
}

void GamePlaySceneCleaning::openTrack() {
  using namespace eng::act;
  track.node->run(fade_in(2.0));
  run(seq(wait(2.5), call([this] { offerPanelItem(track, 0); })));
}

bool GamePlaySceneCleaning::pickUpItem(eng::Vec2 p) {
  for (Panel* panel : {&dustbin, &board, &track}) {
    int k = panel->pickUp(p);
    if (k < 0) continue;
    playEffect("sounds/selection.mp3");
    panel->timeline->stop();
    once(panel->timeline, numbered("itemEmpty", k));
    if (panel == &track && k == 0) {
      // The first track piece is only tapped away; touches stay open meanwhile, as nothing
      // else is offered.
      using namespace eng::act;
      once(track.timeline, "itemDrop0");
      playEffect("sounds/touch-on-map.mp3");
      // The tap takes the place of the whole drag, so the piece is taken out of the offer and out
      // of the hand here; it never gets to landTrackItem.
      track.itemAvailable[0] = false;
      track.itemDragging[0] = false;
      run(steps::timed({
          {1, call([this] { track.star->restart(); })},
          {1, call([this] { offerPanelItem(track, 1); })},
      }));
      return true;
    }
    // Pieces 0 to 2 show their shadow only while they are held: letItemGo hides it after a miss,
    // landBoardItem after a landing.
    if (panel == &board && k <= 2) board.targets[k]->set_visible(true);
    return true;
  }
  return false;
}

void GamePlaySceneCleaning::holdItem(eng::Vec2 p) {
  for (Panel* panel : {&dustbin, &board, &track}) {
    // An index comes back when the finger has brought the piece into its target, so a piece lands
    // during the drag and not at the lift. The panel then decides what follows.
    int k = panel->hold(p, framework::Landing::FingerInTarget);
    if (panel == &dustbin && k >= 0) landBinItem(k);
    if (panel == &board && k >= 0) landBoardItem(k);
    if (panel == &track && k >= 0) landTrackItem(k);
  }
}

bool GamePlaySceneCleaning::letItemGo() {
  for (Panel* panel : {&dustbin, &board, &track}) {
    int k = panel->letGo();
    if (k < 0) continue;
    if (panel == &board) board.targets[k]->set_visible(false);
    // Both are captured by value because the callback can outlive this loop; panel points at the
    // scene's member, not at the loop variable. The piece's waiting animation starts again once it
    // is back.
    snapBack(*panel, k, [panel, k] { loop(panel->timeline, numbered("itemAni", k)); });
    return true;
  }
  return false;
}

void GamePlaySceneCleaning::landBinItem(int k) {
  using namespace eng::act;
  busy = true;
  once(dustbin.timeline, numbered("itemDrop", k));
  playEffect("sounds/drag-items.mp3");
  // Copied into the steps below, as this local is gone by the time they run.
  auto dropped = [this] { playEffect("sounds/DustBin/0.mp3"); };
  // Pieces 0 to 2 each bring the next one, so k = 2 offers piece 3. Piece 3 is the last and goes
  // on to remove the bin and offer the next tool.
  if (k < 3) {
    run(steps::timed({
        {1.3333, call([this, k, dropped] {
           dropped();
           offerPanelItem(dustbin, k + 1);
         })},
    }));
    return;
  }
  run(steps::timed({
      {1.3333, call([this, dropped] {
         dropped();
         endBurst->restart();
       })},
      {2, call([this] { once(dustbin.timeline, "RemoveBin"); })},
      {1, call([this] {
         playEffect("sounds/spider-cleaning.mp3");
         offerTool(1);
       })},
  }));
}

void GamePlaySceneCleaning::landBoardItem(int k) {
  using namespace eng::act;
  // Handled before the lines that hide piece and shadow, which must not run for this one.
  if (k == 3) {
    // The fourth piece stays where it landed, shadow and all, and the mirror comes.
    once(board.timeline, "itemDrop3");
    run(steps::timed({
        {2, call([this] { stopAllEffect(); })},
        {2, call([this] {
           stopAllEffect();
           board.star->restart();
           playEffect("sounds/DustBin/0.mp3");
         })},
        {1, call([this] { once(board.timeline, "MirrorCome"); })},
        {1, call([this] { offerPanelItem(board, 4); })},
    }));
    return;
  }
  board.items[k]->set_visible(false);
  board.targets[k]->set_visible(false);
  once(board.timeline, numbered("itemDrop", k));
  playEffect("sounds/touch-on-map.mp3");
  // With 3 dealt with above, this means pieces 0 to 2. Piece 4, offered after the mirror has come,
  // falls through and closes the panel.
  if (k < 4) {
    run(steps::timed({
        {1, call([this] { board.star->restart(); })},
        {1, call([this, k] {
           playPraise();
           offerPanelItem(board, k + 1);
         })},
    }));
    return;
  }
  // The grid goes before the finished board shows in the main scene, and the next tool is offered
  // only after the burst.
  run(steps::timed({
      {1, call([this] { board.star->restart(); })},
      {1, call([this] {
         playPraise();
         once(board.timeline, "RemoveGrid");
       })},
      {1, call([this] { once(mainTimeline(), "BoardShow"); })},
      {1, call([this] { endBurst->restart(); })},
      {2, call([this] { offerTool(4); })},
  }));
}

void GamePlaySceneCleaning::landTrackItem(int k) {
  using namespace eng::act;
  busy = true;
  once(track.timeline, numbered("itemDrop", k));
  playEffect("sounds/drag-items.mp3");
  if (k < 4) {
    // Piece 0 was tapped away in pickUpItem, so 1 to 4 arrive here: 1 stays visible, 2 and 3 are
    // hidden as they land, and 4 goes on to the ending below.
    if (k > 1) track.items[k]->set_visible(false);
    run(steps::timed({
        {1.3333, call([this, k] {
           track.star->restart();
           offerPanelItem(track, k + 1);
           // Plays as the last piece, number 4, is offered.
           if (k == 3) playEffect("sounds/when-nuts-tight.mp3");
         })},
    }));
    return;
  }
  // The panel fades out while the finished track appears in the main scene, so the two changes
  // overlap.
  auto trackShown = [this] {
    track.node->run(fade_out(2.0));
    once(mainTimeline(), "TrackShow");
  };
  auto trainComes = [this] {
    once(trainTimeline, "TrainComing");
    playEffect("sounds/train-sound.mp3");
  };
  // The order carries the ending: the track must be shown before the train comes in over it, and
  // tool 5 is offered only when the train has gone over to its looping animation.
  run(steps::timed({
      {1.5, call([this] { stopAllEffect(); })},
      {1.3333, call([this] { stopAllEffect(); })},
      {1, call([this] { track.star->restart(); })},
      {1, call(trackShown)},
      {2, call([this] { endBurst->restart(); })},
      {2, call(trainComes)},
      {3, call([this] {
         loop(trainTimeline, "TrainAni");
         offerTool(5);
       })},
  }));
}
