#pragma once
// The train-interior job on the built asset tree, with ways to play it up to any station
// and the steps it takes (animations, sounds, bursts) as a table in time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sprite.h"
#include "engine/timeline.h"
#include "jobs/traininner/traininner_scene.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class TrainInnerTest : public GameTest {
 protected:
  static constexpr double kFrame = 1.0 / 30;

  TrainInnerTest() {
    auto scene = GamePlaySceneTrainInner::createScene();
    job_ = dynamic_cast<GamePlaySceneTrainInner*>(scene->children().front().get());
    start(std::move(scene));
  }

  double now() const { return engine_->director().time(); }
  // Runs until game time t (whole frames).
  void until(double t) {
    while (now() < t - 1e-9) steps(1);
  }
  // Runs until `ready` holds (at most 60 s of game time).
  void until(const std::function<bool()>& ready) {
    for (int f = 0; f < 30 * 60 && !ready(); ++f) steps(1);
    ASSERT_TRUE(ready()) << "still waiting at " << now();
  }
  static eng::Vec2 centre(eng::Node* n) { return n->world_bounds().center(); }
  // The point of the layer's space `p` as the finger touches it.
  eng::Vec2 screen(eng::Vec2 p) const { return job_->to_world_point(p); }
  // Down at `from`, four moves to `to`, lifted there.
  void drag(eng::Vec2 from, eng::Vec2 to) {
    down(from);
    for (int k = 1; k <= 4; ++k) move(from + (to - from) * (k / 4.0f));
    up(to);
  }
  // Down on `item`, a small move, and one move onto `to` that is not yet stepped: the game
  // time of that move is returned, and the finger stays down.
  double holdOnto(eng::Node* item, eng::Vec2 to) {
    eng::Vec2 from = centre(item);
    down(from);
    move(from + eng::Vec2{3, 3});
    engine().touches().move(to);
    double at = now();
    steps(1);
    return at;
  }
  // Drops the item onto `to` and lifts the finger; returns when it landed.
  double dropOnto(eng::Node* item, eng::Vec2 to) {
    double at = holdOnto(item, to);
    up(to);
    return at;
  }

  // The stations, played as a child would, until button `i` is offered; a panel left half
  // done is finished first.
  void playUpTo(int i) {
    for (int f = 0; f < 30 * 300 && !job_->buttonBar.itemAvailable[i]; ++f) {
      int open = openPanel_;
      if (open >= 2 && open < 5 && !job_->buttonBar.itemAvailable[open + 1]) {
        finishPanel(open);
        continue;
      }
      int offered = -1;
      for (int b = 0; b < i; ++b)
        if (job_->buttonBar.itemAvailable[b]) offered = b;
      if (offered < 0) {
        steps(1);
      } else if (offered == 0) {
        playShower();
      } else if (offered == 1) {
        playSponge();
      } else {
        openPanel(offered);
      }
    }
    ASSERT_TRUE(job_->buttonBar.itemAvailable[i]) << "button " << i << " never came";
  }
  void playShower() {
    until([&] { return job_->buttonBar.itemAvailable[0]; });
    drag(centre(job_->buttonBar.items[0]), centre(job_->dust));
  }
  void playSponge() {
    until([&] { return job_->buttonBar.itemAvailable[1]; });
    down(centre(job_->buttonBar.items[1]));
    while (job_->buttonBar.itemDragging[1]) move(centre(job_->dust));
    up(centre(job_->dust));
  }
  // Plays up to panel button i and taps it.
  void openPanel(int i) {
    playUpTo(i);
    tap(centre(job_->buttonBar.items[i]));
    openPanel_ = i;
  }
  // Puts whatever is left of panel i (2 to 4) in place, until the next button is offered.
  void finishPanel(int i) {
    GamePlaySceneTrainInner::Panel* panels[] = {&job_->gearPanel, &job_->steeringPanel,
                                                &job_->wirePanel};
    auto& panel = *panels[i - 2];
    for (int f = 0; f < 30 * 60 && !job_->buttonBar.itemAvailable[i + 1]; ++f) {
      if (job_->busy) {
        steps(1);
      } else if (job_->tickReady) {
        tap(centre(job_->tickButton));
      } else if (int k = firstOffered(panel); k >= 0) {
        drag(centre(panel.items[k]), centre(panel.targets[k]));
      } else {
        steps(1);
      }
    }
    ASSERT_TRUE(job_->buttonBar.itemAvailable[i + 1]);
  }
  static int firstOffered(const GamePlaySceneTrainInner::Panel& panel) {
    for (int k = 0; k < panel.size(); ++k)
      if (panel.itemAvailable[k] && panel.targets[k]) return k;
    return -1;
  }
  void placeTrayItems() {
    auto& tray = job_->steeringPanel;
    for (int k = 0; k < 2; ++k) {
      until([&] { return tray.itemAvailable[k]; });
      drag(centre(tray.items[k]), centre(tray.targets[k]));
    }
  }

  // Animations, effects, effect stops and bursts started from `from` to `to`, each as (time
  // after from, file or kind, name); a looped animation or effect ends in " looped", a
  // random sound variant is checked against its folder and shown as the folder.
  using Step = std::tuple<double, std::string, std::string>;
  std::vector<Step> stepsSince(double from, double to) const {
    static const std::regex variant(R"((sounds/(BagPutting|ShoppingExp|DragWheel)/)(\d+)\.mp3)");
    std::vector<Step> out;
    for (auto& e : trace_) {
      if (e.t < from - 1e-9 || e.t > to + 1e-9) continue;
      double at = std::round((e.t - from) * 30) / 30;
      std::string looped =
          e.fields.count("loop") && std::get<bool>(e.fields.at("loop")) ? " looped" : "";
      if (e.ev == "anim") out.emplace_back(at, e.str("file"), e.str("name") + looped);
      if (e.ev == "stopEffects") out.emplace_back(at, "stop", "");
      if (e.ev == "effect") {
        std::string path = e.str("path");
        std::smatch m;
        if (std::regex_match(path, m, variant)) {
          int n = std::stoi(m[3]);
          int count = m[2] == "BagPutting" ? 11 : m[2] == "ShoppingExp" ? 5 : 2;
          EXPECT_LT(n, count) << path;
          path = m[1];
        }
        out.emplace_back(at, "effect", path + looped);
      }
      // The finger's sparkle is left out: it restarts on every touch.
      if (e.ev == "particle" && e.str("op") == "restart" &&
          e.str("node") != "particles/tinyExp.plist")
        out.emplace_back(at, "particle", e.str("node"));
    }
    return out;
  }
  static void expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
      if (i >= expected.size()) {
        ADD_FAILURE() << "more: " << std::get<0>(actual[i]) << " " << std::get<1>(actual[i]) << " "
                      << std::get<2>(actual[i]);
        continue;
      }
      auto [t, file, name] = expected[i];
      if (i >= actual.size()) {
        ADD_FAILURE() << "missing: " << t << " " << file << " " << name;
        continue;
      }
      EXPECT_NEAR(std::get<0>(actual[i]), t, 1e-6) << file << " " << name;
      EXPECT_EQ(std::get<1>(actual[i]), file) << "step " << i << " at " << t;
      EXPECT_EQ(std::get<2>(actual[i]), name) << "step " << i << " at " << t;
    }
  }
  size_t count(const std::string& ev, const std::string& field, const std::string& value) const {
    size_t n = 0;
    for (auto& e : trace_) n += e.ev == ev && e.str(field) == value;
    return n;
  }

  GamePlaySceneTrainInner* job_ = nullptr;
  int openPanel_ = 0;  // the panel button tapped last
};

}  // namespace testing_support
