// The decoration stage: four buttons each open the picture grid of one category (two pages
// of three); a chosen picture flies onto its place on the train and replaces what was there.
#include <string>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/timeline.h"
#include "framework/names.h"
#include "framework/timeline_steps.h"
#include "jobs/repairing/repairing_scene.h"

using framework::numbered;
using steps::once;

namespace {

// Where the three thumbnails of a page sit, in the grid's space.
constexpr eng::Vec2 kSlots[GamePlaySceneRepairing::perPage] = {
    {75.57f, 401.66f}, {75.57f, 265.03f}, {75.57f, 128.39f}};
// Indexed by category, in the order of the buttons: btn2 opens category 2, whose picture goes onto
// "Applyitem3".
const char* const kTargets[GamePlaySceneRepairing::categoryCount] = {"Applyitem0", "len",
                                                                     "Applyitem3", "Applyitem4"};

}  // namespace

// Needs train to be bound already, since the targets are looked up in it. All thumbnails of all
// categories are made once here, and afterwards only their visibility changes.
void GamePlaySceneRepairing::setUpDecoration() {
  dressUp = rootNode->lookup("DressUpBg");
  dressUpTimeline_ = eng::Timeline::attach(*dressUp, "RepairTrainDressUp.csb");
  dressUpTimeline_->hold(0);
  for (int k = 0; k < categoryCount; ++k) decoTargets[k] = train->lookup<eng::Sprite>(kTargets[k]);
  grid = dressUp->lookup("grid");
  nextPage = grid->lookup(numbered("girdbtn", 1));
  previousPage = grid->lookup(numbered("girdbtn", 2));
  for (int k = 0; k < categoryCount; ++k) decoButtons[k] = dressUp->lookup(numbered("btn", k));
  buttonFrame = dressUp->lookup("ButtonGrid");
  for (int k = 0; k < categoryCount; ++k) {
    categoryFolder[k] = numbered("TrainDeco/Appleditem", k + 1) + "/";
    for (int p = 0; p < pageCount; ++p)
      for (int s = 0; s < perPage; ++s) {
        // Picture files count from 1 across the pages: page 1, slot 2 gives 1 * 3 + 2 + 1 = 6.
        // decorate counts in the same order to find the full-size picture.
        auto thumb =
            eng::Sprite::make(numbered(categoryFolder[k] + "Small/", p * perPage + s + 1) + ".png");
        thumb->set_position(kSlots[s]);
        thumbnails[k][p][s] = grid->add(std::move(thumb), 2);
      }
  }
}

// Hides every thumbnail before showing the current three, so none of the previous page or category
// stays behind. page is kept when the category changes, so a newly opened category shows the page
// last looked at.
void GamePlaySceneRepairing::gridFun() {
  for (auto& pages : thumbnails)
    for (auto& slots : pages)
      for (auto* thumb : slots) thumb->set_visible(false);
  for (int s = 0; s < perPage; ++s) {
    stopAllEffect();
    thumbnails[category][page][s]->set_visible(true);
  }
}

void GamePlaySceneRepairing::gridFunOut() {
  for (auto& pages : thumbnails)
    for (auto& slots : pages)
      for (auto* thumb : slots) thumb->set_visible(false);
  grid->set_visible(false);
}

// Returns false when the touch opened a category or turned a page, and true otherwise, whether a
// picture was chosen or nothing was hit. Category buttons are tested first and so win over a grid
// lying under them.
bool GamePlaySceneRepairing::decorate(eng::Vec2 p) {
  for (int k = 0; k < categoryCount; ++k) {
    eng::Node* button = decoButtons[k];
    if (!decoAvailable[k] || !button->bounds().contains(p) || !button->visible()) continue;
    category = k;
    grid->set_visible(true);
    gridFun();
    playEffect("sounds/selection.mp3");
    gridOpen = true;
    return false;
  }
  // Thumbnails and page buttons are children of the grid and have their bounds in its space, so
  // the touch is converted once for all of them.
  eng::Vec2 inGrid = grid->to_local(to_world_point(p));
  // The page buttons lie on the grid: hidden with it, they take no touch.
  bool pagesShown = grid->visible();
  if (pagesShown && nextPage->visible() && nextPage->bounds().contains(inGrid)) {
    // Both directions wrap: with two pages, next on page 1 goes to 0 and previous on page 0 goes
    // to 1.
    page = (page + 1) % pageCount;
    gridFun();
    return false;
  }
  if (pagesShown && previousPage->visible() && previousPage->bounds().contains(inGrid)) {
    page = page == 0 ? pageCount - 1 : page - 1;
    gridFun();
    return false;
  }
  if (!gridOpen) return true;
  // n runs on across the pages, so page 1, slot 0 is picture 4. Thumbnails of the other page are
  // hidden and skipped, which leaves the shown page as the only one that can match.
  for (int pg = 0, n = 1; pg < pageCount; ++pg)
    for (int s = 0; s < perPage; ++s, ++n) {
      eng::Sprite* thumb = thumbnails[category][pg][s];
      if (!thumb->visible() || !thumb->bounds().contains(inGrid)) continue;
      // Cleared before the flight starts, so a further touch cannot choose a second picture until
      // a category is opened again.
      gridOpen = false;
      playEffect(framework::random_sound("sounds/engineApply/", 4));
      updateTexture(category, numbered(categoryFolder[category], n) + ".png", decoTargets[category],
                    p);
      return true;
    }
  return true;
}

void GamePlaySceneRepairing::updateTexture(int, const std::string& imagePath, eng::Sprite* target,
                                           eng::Vec2 start) {
  using namespace eng::act;
  // Where the target is drawn, in the layer's space: the two differ while the layer is shrunk
  // for a banner.
  eng::Vec2 w = to_local(target->parent()->to_world_point(target->position()));
  gridFunOut();
  auto picture = eng::Sprite::make(imagePath);
  picture->set_position(start);
  picture->set_scale(0.4f);
  eng::Sprite* flying = add(std::move(picture), 5);
  cornerBurst->restart();
  cornerBurst->set_position(start);
  // The burst covers the same way in the same 0.7 as the picture, so both arrive together.
  cornerBurst->run(seq(move_to(0.7, w), call([this] { cornerBurst->stop(); }), wait(1)));
  // imagePath is copied into the lambda because the caller passes a temporary string that is gone
  // long before the picture lands. The target gets its new image before the flying copy is
  // removed, so the place is not seen empty in between.
  auto landed = [this, flying, target, imagePath] {
    target->set_image(imagePath);
    target->set_visible(true);
    playEffect("sounds/DressUpselection.mp3");
    flying->remove_from_parent();
    once(trainTimeline_, "DressUpAni");
    playDecoSound();
  };
  flying->run(seq(eased(eng::Easing::CubicInOut, together(move_to(0.7, w), scale_to(0.7, 0.4f))),
                  call(landed)));
}
