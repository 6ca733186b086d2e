#pragma once
// Stand-in job scenes for the navigation tests: while a StandInJobs lives, every number of
// the job sequence opens an empty job layer labelled "StandInJob" + n, which counts the
// touches it is offered.
#include <array>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "framework/create.h"
#include "framework/load_ad.h"
#include "framework/navigation.h"

namespace testing_support {

template <int N>
class StandInJob : public loadAd {
 public:
  static std::unique_ptr<eng::Scene> createScene() {
    static const std::string label = "StandInJob" + std::to_string(N);
    return framework::scene_of(label.c_str(), framework::create<StandInJob>());
  }
  bool init() {
    eng::TouchHandlers handlers;
    handlers.began = [this](eng::Vec2) {
      ++touches;
      return false;
    };
    eng::engine().touches().add(*this, std::move(handlers));
    return true;
  }
  int touches = 0;
};

class StandInJobs {
 public:
  StandInJobs() {
    for (int n = 1; n <= 6; ++n) replaced_[n - 1] = framework::replace_job(n, kStandIns[n - 1]);
  }
  ~StandInJobs() {
    for (int n = 1; n <= 6; ++n) framework::replace_job(n, replaced_[n - 1]);
  }
  StandInJobs(const StandInJobs&) = delete;
  StandInJobs& operator=(const StandInJobs&) = delete;

 private:
  static constexpr std::array<framework::SceneFactory, 6> kStandIns = {
      &StandInJob<1>::createScene, &StandInJob<2>::createScene, &StandInJob<3>::createScene,
      &StandInJob<4>::createScene, &StandInJob<5>::createScene, &StandInJob<6>::createScene};
  std::array<framework::SceneFactory, 6> replaced_{};
};

}  // namespace testing_support
