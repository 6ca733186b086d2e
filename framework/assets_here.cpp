/*
 * Holds work back until the asset tree is complete by polling: each look that finds it incomplete
 * queues a wait and one more look as actions of the owner node.
 */
#include "framework/assets_here.h"

#include <utility>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace framework {

namespace {

constexpr double kLookForAssetsEvery = 0.1;

void look_for_assets(eng::Node& owner, std::function<void()> then) {
  if (eng::engine().files().complete()) return then();
  using namespace eng::act;
  owner.run(seq(wait(kLookForAssetsEvery),
                call([&owner, then = std::move(then)] { look_for_assets(owner, then); })));
}

}  // namespace

void once_assets_here(eng::Node& owner, std::function<void()> then, bool shown) {
  auto& files = eng::engine().files();
  // The host hears of the wait once, before the first look, and not at all when the files are
  // already complete.
  if (shown && !files.complete() && files.on_awaited) files.on_awaited();
  look_for_assets(owner, std::move(then));
}

}  // namespace framework
