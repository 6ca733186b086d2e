// What a landed bag sets off: the traveller's joy, and when its batch is complete the end
// burst, the train pulling forward, the next batch's targets, the next traveller, or the end
// of the job. A batch's first bag is cleared again when the batch completes, so that it
// cannot complete twice.
#include "engine/particles.h"
#include "engine/timeline.h"
#include "framework/timeline_steps.h"
#include "jobs/bagloading/bagloading_scene.h"

using steps::loop;
using steps::once;

// land has set busy before this runs, so every branch has to lead to its release: at once for an
// unfinished batch, in a timed step after the first batch, or through openBags(1) after the
// second.
void GamePlaySceneBagloading::boyReacts() {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* boy = action_[0];
  eng::Timeline* girl = action_[1];
  eng::Timeline* train = trainTimeline_;
  eng::Timeline* panel = panelTimeline_;
  once(boy, "exp");
  // The flags alone tell the batches apart. Once 0, 1 and 2 are down, flag 0 is cleared and this
  // test stays false; bag 3 then falls to the last branch, and bag 4 after it completes the second
  // batch.
  if (allPlaced({0, 1, 2})) {
    itemPlaced[0] = false;
    endBurst->restart();
    playPutting();
    run(steps::timed({
        {2, call([=] {
           loop(boy, "Normalexp");
           once(train, "TrainMove0");
         })},
        {2, call([=, this] {
           // Bags 3 and 4 have been available since openBags(0); what opens now is their places.
           // busy is released in the same step, so the next drag meets the new set of targets.
           setTargets({0, 1, 2}, {3, 4});
           busy = false;
           loop(panel, "itemAni0");
         })},
    }));
  } else if (allPlaced({3, 4})) {
    itemPlaced[3] = false;
    endBurst->restart();
    playPutting();
    run(steps::timed({
        {2, call([=] {
           once(root, "BoyOut");
           once(boy, "Walking");
         })},
        {1, call([=] {
           once(root, "GirlCome");
           once(girl, "Walking");
           once(panel, "SlideCome1");
         })},
        {2, seq(wait(1.3333), call([this] { openBags(1); }))},
    }));
  } else {
    playPutting();
    busy = false;
    loop(panel, "itemAni0");
  }
}

void GamePlaySceneBagloading::girlReacts(int k) {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* girl = action_[1];
  eng::Timeline* train = trainTimeline_;
  eng::Timeline* panel = panelTimeline_;
  // Bag 5 is a batch by itself, as is bag 9 below, so the bag's number is test enough and no flag
  // has to be read or cleared.
  if (k == 5) {
    once(girl, "exp");
    once(train, "TrainMove1");
    run(steps::timed({
        {2, call([=, this] {
           playPutting();
           setTargets({5}, {6, 7, 8});
           loop(panel, "itemAni1");
           loop(girl, "Normalexp");
           busy = false;
         })},
    }));
    return;
  }
  // The girl's last bag. busy stays set while she leaves and the driver comes; openBags(2)
  // releases it.
  if (k == 9) {
    endBurst->restart();
    once(girl, "exp");
    playPutting();
    run(steps::timed({
        {2, call([=] {
           once(root, "GirlOut");
           once(girl, "Walking");
         })},
        {1, call([=] {
           once(root, "DriverCome");
           once(panel, "SlideCome2");
         })},
        {2, seq(wait(1.3333), call([this] { openBags(2); }))},
    }));
    return;
  }
  once(girl, "exp");
  // The order of landing does not matter: with 7 and 8 down, it is 6 that completes the batch, and
  // the two before it took the else branch.
  if (allPlaced({6, 7, 8})) {
    playPutting();
    loop(girl, "Normalexp");
    itemPlaced[6] = false;
    endBurst->restart();
    run(steps::timed({
        {2, call([=] { once(train, "TrainMove2"); })},
        {2, call([=, this] {
           setTargets({6, 7, 8}, {9});
           busy = false;
           loop(panel, "itemAni1");
         })},
    }));
  } else {
    playPutting();
    loop(panel, "itemAni1");
    busy = false;
  }
}

void GamePlaySceneBagloading::driverReacts(int k) {
  using namespace eng::act;
  eng::Timeline* root = rootTimeline();
  eng::Timeline* driver = action_[2];
  eng::Timeline* train = trainTimeline_;
  eng::Timeline* panel = panelTimeline_;
  once(driver, "TrainAni");
  // k says which batch the bag belongs to and the flags whether that batch is full: bag 10 landing
  // first fails both tests and goes to the last branch, then bag 11 completes the first batch.
  if (k <= 11 && allPlaced({10, 11})) {
    itemPlaced[10] = false;
    endBurst->restart();
    run(steps::timed({
        {2, call([=, this] {
           playPutting();
           loop(driver, "Expression");
           once(train, "TrainMove3");
         })},
        {2, call([=, this] {
           busy = false;
           setTargets({10, 11}, {12, 13, 14});
           once(panel, "itemAni2");
         })},
    }));
  } else if (k >= 12 && allPlaced({12, 13, 14})) {
    // busy is not released on this path: the last of the fifteen bags is down, and the steps lead
    // to runCompletion.
    itemPlaced[12] = false;
    endBurst->restart();
    playPutting();
    run(steps::timed({
        {2, call([=] { once(root, "DriverOut"); })},
        {1, call([=] { once(train, "TrainOut"); })},
        {3, call([this] { runCompletion(); })},
    }));
  } else {
    playPutting();
    busy = false;
    loop(panel, "itemAni2");
  }
}
