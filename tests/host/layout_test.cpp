// The layout of every job as the built-in player meets it, on the built asset tree, with and
// without the banner's room: whenever the player acts, each node the stage offers a finger
// lies wholly inside the part of the design area the child sees, and no button is drawn over
// another offered node (a finger there would press the button instead); and while the finger
// holds an item, it is drawn over every other item of its set that it passes over. Every
// finding is listed, so new art can be checked against it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/offscreen_frame.h"
#include "framework/navigation.h"
#include "host/autoplay.h"
#include "keys/keys.h"
#include "tests/support/game_fixture.h"

namespace {

// The banner the Java side reports: 90 design points high.
constexpr float kBannerPoints = 90;

std::string box(const eng::Rect& r) {
  char text[80];
  std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", r.min_x(), r.max_x(), r.min_y(),
                r.max_y());
  return text;
}

std::string name_of(const eng::Node* n) {
  return n->name().empty() ? std::string("(unnamed)") : n->name();
}

// Boxes that share more than a sliver: round buttons may touch a neighbour's box edge.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSliver = 1;
  float w = std::min(a.max_x(), b.max_x()) - std::max(a.min_x(), b.min_x());
  float h = std::min(a.max_y(), b.max_y()) - std::max(a.min_y(), b.min_y());
  return w > kSliver && h > kSliver;
}

// A panel's picture holds the buttons of that panel: they are drawn on it on purpose.
bool holds(const framework::Offer& panel, const eng::Node* button) {
  if (panel.kind != framework::Offer::Kind::panel) return false;
  for (auto* n = button->parent(); n; n = n->parent())
    if (n == panel.node->parent()) return true;
  return false;
}

class LayoutTest : public testing_support::GameTest,
                   public testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  // Plays job `number` to its end; the findings, each once, in the order met.
  std::vector<std::string> findings(int number, bool banner, int& checked) {
    if (banner) {
      auto& view = engine().view();
      float screen = view.scale_y() * view.design.h;
      engine().store().set_bool(keys::scaleY, true);
      engine().store().set_int(keys::adData,
                               int(std::lround(kBannerPoints * screen / view.design.h)));
    }
    host::Session session(engine(), {});
    eng::install_frame_writer(engine());  // the repairing job's photo is really taken
    start(framework::job_factory(number)());
    host::Autoplay player(session, false);
    std::vector<std::string> found;
    std::set<std::string> seen;
    auto note = [&](const std::string& text) {
      if (seen.insert(text).second) found.push_back(text);
    };
    eng::Node* layer = nullptr;
    player.check_offers([&](const std::string& stage, const framework::Offers& offers) {
      const eng::Rect visible{
          {0, 0}, {engine().view().design.w, engine().view().design.h * layer->scale_y()}};
      for (auto& offer : offers) {
        ++checked;
        eng::Rect r = offer.node->world_bounds();
        if (r.min_x() < -0.5f || r.min_y() < -0.5f || r.max_x() > visible.max_x() + 0.5f ||
            r.max_y() > visible.max_y() + 0.5f)
          note(stage + ": " + name_of(offer.node) + " " + box(r) + " reaches out of the " +
               "visible " + box(visible));
        if (offer.kind != framework::Offer::Kind::button) continue;
        for (auto& other : offers)
          if (other.node != offer.node && !holds(other, offer.node) &&
              overlap(r, other.node->world_bounds()))
            note(stage + ": button " + name_of(offer.node) + " " + box(r) + " over " +
                 name_of(other.node) + " " + box(other.node->world_bounds()));
      }
    });
    player.check_held([&](const std::string& stage, const std::vector<framework::Held>& held) {
      std::map<const eng::Node*, size_t> drawn;
      for (eng::Node* n : eng::Director::draw_order(director().scene())) drawn[n] = drawn.size();
      for (auto& h : held) {
        ++checked;
        eng::Rect r = h.item->world_bounds();
        for (eng::Node* other : h.fellows)
          if (framework::seen(other) && overlap(r, other->world_bounds()) &&
              drawn[h.item] < drawn[other])
            note(stage + ": held " + name_of(h.item) + " drawn under " + name_of(other) + " " +
                 box(other->world_bounds()));
      }
    });
    for (int frame = 0; frame < 30 * 600; ++frame) {
      auto* scene = director().scene();
      layer = scene && !scene->children().empty() ? scene->children()[0].get() : nullptr;
      if (!player.before_frame()) break;
      session.frame();
    }
    EXPECT_FALSE(player.failed());
    return found;
  }
};

TEST_P(LayoutTest, OfferedNodesOnScreenUncoveredAndHeldItemsOnTop) {
  auto [number, banner] = GetParam();
  ASSERT_TRUE(framework::job_factory(number));
  int checked = 0;
  auto found = findings(number, banner, checked);
  std::string list;
  for (auto& f : found) list += "  " + f + "\n";
  std::printf("job %d, banner %s: %d offered or held nodes checked, %zu findings\n%s", number,
              banner ? "on" : "off", checked, found.size(), list.c_str());
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(found.empty()) << list;
}

INSTANTIATE_TEST_SUITE_P(EveryJob, LayoutTest,
                         testing::Combine(testing::Range(1, 7), testing::Bool()),
                         [](const auto& info) {
                           return "job" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_banner" : "_noBanner");
                         });

}  // namespace
