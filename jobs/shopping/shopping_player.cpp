// Plays the shopping job as a child would: waits for a star, then drags the good under it
// into the customer's trolley.
#include <string>
#include <utility>

#include "engine/scene.h"
#include "framework/job_player.h"
#include "framework/navigation.h"
#include "jobs/shopping/shopping_scene.h"

using framework::centre;
using framework::Gestures;
using framework::Held;
using framework::JobPlayer;
using framework::Offers;

namespace {

class ShoppingPlayer : public JobPlayer {
 public:
  void next(eng::Node& job, Gestures& g,
            const std::function<void(const std::string&)>& shot) override {
    // Each request is photographed while the customer's bubble shows the good asked for.
    for (auto [who, pop] : {std::pair{"girl", "GirlPopUpBg"}, std::pair{"boy", "BoyPopUpBg"}}) {
      eng::Node* bubble = job.find(pop) ? job.find(pop)->find("Bubble") : nullptr;
      int& asked = asked_[std::string(who) == "boy"];
      bool open = bubble && bubble->visible() && bubble->scale_x() >= 0.99f;
      if (open && !bubble_open_[std::string(who) == "boy"])
        shot(std::string(who) + "-" + std::to_string(++asked));
      bubble_open_[std::string(who) == "boy"] = open;
    }
    for (const char* who : {"girl", "boy"}) {
      eng::Node* star = job.find(std::string(who) + "star");
      if (!star || !star->visible()) continue;
      eng::Vec2 mark = centre(star);
      for (int n = 1; n <= GamePlaySceneShopping::kItems; ++n) {
        eng::Node* good = job.find(who + std::string("item") + std::to_string(n));
        if (!good || !good->world_bounds().contains(mark)) continue;
        eng::Node* trolley =
            job.find(std::string(who) == "girl" ? "trollyfront" : "Boytrollyfront");
        if (trolley) g.drag(mark, centre(trolley), 10);
        g.pause(2);
        return;
      }
    }
  }

  bool finished(eng::Node& job) const override { return framework::shows_popup(job); }

  // The good under a customer's star and the trolley it goes into.
  Offers offered(eng::Node& job) const override {
    Offers offers;
    for (const char* who : {"girl", "boy"}) {
      eng::Node* star = job.find(std::string(who) + "star");
      if (!star || !star->visible()) continue;
      for (int n = 1; n <= GamePlaySceneShopping::kItems; ++n) {
        eng::Node* good = job.find(who + std::string("item") + std::to_string(n));
        if (good && good->world_bounds().contains(centre(star))) offers.push_back({good});
      }
      offers.push_back({job.find(std::string(who) == "girl" ? "trollyfront" : "Boytrollyfront")});
    }
    return offers;
  }
  // The good a customer holds and every other good.
  std::vector<Held> held(eng::Node& layer) const override {
    auto& job = static_cast<GamePlaySceneShopping&>(layer);
    std::vector<Held> held;
    for (auto* goods : {&job.girlGoods, &job.boyGoods}) {
      int k = goods->held();
      if (k < 0) continue;
      Held h{goods->items[size_t(k)], {}};
      for (auto* all : {&job.girlGoods, &job.boyGoods})
        for (eng::Node* good : all->items)
          if (good != h.item) h.fellows.push_back(good);
      held.push_back(std::move(h));
    }
    return held;
  }

 private:
  int asked_[2] = {0, 0};  // requests seen, girl and boy
  bool bubble_open_[2] = {false, false};
};

}  // namespace

std::unique_ptr<JobPlayer> GamePlaySceneShopping::createPlayer() {
  return std::make_unique<ShoppingPlayer>();
}
