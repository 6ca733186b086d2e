/*
 * Plays the shopping job as a small state machine called once a frame. A call plays one queued
 * touch event; only with the queue empty does it look at the scene, for the popup first and then
 * for a star to answer with a new drag. Time spent without either counts towards giving up.
 */
#include "host/autoplay_shopping.h"

#include <deque>
#include <memory>
#include <set>
#include <string>

#include "engine/trace.h"
#include "scenes/level_up.h"

namespace host {
namespace {

// The job takes about 160 s; well past that the player gives up.
constexpr double kGiveUpAfter = 400;
constexpr int kItems = 7;
constexpr int kMovesPerDrag = 10;

class ShoppingPlayer {
 public:
  explicit ShoppingPlayer(Session& s) : s_(s), started_(s.engine.director().time()) {}

  bool operator()() {
    if (!touches_.empty()) {
      touches_.front()();
      touches_.pop_front();
      return true;
    }
    auto& director = s_.engine.director();
    eng::Scene* scene = director.scene();
    if (!scene || scene->label() != "GamePlaySceneShopping" || director.in_transition())
      return waitOrGiveUp();
    if (popupOpen(*scene)) {
      s_.save_shot("shopping-popup");
      return false;
    }
    // The girl goes first when both stars show; the boy is looked at again once her drag has been
    // played out.
    for (const char* who : {"girl", "boy"})
      if (offer(*scene, who)) return true;
    return waitOrGiveUp();
  }

 private:
  // False ends the play both here and at the popup; only the reported error tells them apart.
  bool waitOrGiveUp() {
    if (s_.engine.director().time() - started_ < kGiveUpAfter) return true;
    eng::report_error("autoplay: the shopping job did not reach its popup in " +
                      std::to_string(int(kGiveUpAfter)) + " s");
    return false;
  }

  // Looks only at direct children of the scene's layers, so a popup nested deeper is not found.
  static bool popupOpen(eng::Scene& scene) {
    for (auto& layer : scene.children())
      for (auto& child : layer->children())
        if (dynamic_cast<LevelUp*>(child.get())) return true;
    return false;
  }

  // When the customer's star shows, the good under it goes into the customer's trolley.
  bool offer(eng::Scene& scene, const std::string& who) {
    eng::Node* star = scene.find(who + "star");
    if (!star || !star->visible()) return false;
    eng::Vec2 mark = star->world_bounds().center();
    for (int n = 1; n <= kItems; ++n) {
      eng::Node* good = scene.find(who + "item" + std::to_string(n));
      if (!good || !good->world_bounds().contains(mark)) continue;
      std::string shot = "shopping-" + who + "-" + std::to_string(n);
      // The insert succeeds once per customer and good, so a repeated drag saves no second
      // picture.
      if (shots_.insert(shot).second) s_.save_shot(shot);
      eng::Node* trolley = scene.find(who == "girl" ? "trollyfront" : "Boytrollyfront");
      if (trolley) drag(mark, trolley->world_bounds().center());
      return true;
    }
    return false;
  }

  void drag(eng::Vec2 from, eng::Vec2 to) {
    auto& touches = s_.engine.touches();
    touches_.push_back([&touches, from] { touches.begin(from); });
    for (int k = 1; k <= kMovesPerDrag; ++k) {
      // With 10 moves, k = 1 gives a tenth of the way and k = 10 gives `to` itself, so the finger
      // lifts where it last moved. A drag is 12 events with its begin and end.
      eng::Vec2 p = from + (to - from) * (float(k) / kMovesPerDrag);
      touches_.push_back([&touches, p] { touches.move(p); });
    }
    touches_.push_back([&touches, to] { touches.end(to); });
  }

  Session& s_;
  double started_;
  std::deque<std::function<void()>> touches_;
  std::set<std::string> shots_;
};

}  // namespace

std::function<bool()> shopping_player(Session& session) {
  // Copies of the returned function share this one player, and with it the queue and the start
  // time.
  auto player = std::make_shared<ShoppingPlayer>(session);
  return [player] { return (*player)(); };
}

}  // namespace host
