/*
 * Makes room for a banner by scaling a layer vertically, using the banner height kept in the
 * store. When the store says a banner is loaded, setSceneScale shows it and squeezes the layer;
 * otherwise a request may go to the Java side, and bannerLayer remembers which layer asked. A
 * request alone changes no scale.
 */
#include "framework/load_banner.h"

#include "bridge/ndk_helper.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "keys/keys.h"

namespace {

// black.png stretched over the design area's width and a screen's height above it.
constexpr float kBannerFillWide = 9.8f, kBannerFillHigh = 10.0f;
constexpr int kBannerFillZ = 20;

}  // namespace

eng::Sprite* loadBanner::addBannerFill() {
  auto fill = eng::Sprite::make("black.png");
  fill->set_anchor({0, 0});
  fill->set_scale(kBannerFillWide, kBannerFillHigh);
  // Anchored at its lower left corner, the fill starts at the design area's top edge, 640, and
  // reaches upwards.
  fill->set_position(0, 640);
  return add(std::move(fill), kBannerFillZ);
}

void loadBanner::setSceneScale(eng::Node* layer) {
  auto& store = eng::engine().store();
  if (store.get_bool(keys::scaleY, false)) {
    bridge::SendMessageWithParams("showAd");
    auto& view = eng::engine().view();
    int screen_height = static_cast<int>(view.scale_y() * view.design.h);
    int banner = store.get_int(keys::adData, 0);
    // A height the screen cannot hold would squash the scene to nothing or turn it over.
    float s = 1;
    // A banner as high as the screen is refused too, since it would give a scale of 0. A height of
    // 0 passes both tests and leaves the scale at 1.
    if (banner < 0 || (banner > 0 && banner >= screen_height)) {
      eng::report_error("banner height " + std::to_string(banner) +
                        " from the Java side does not fit a screen " +
                        std::to_string(screen_height) + " pixels high; no room made for it");
    } else if (banner > 0) {
      // A banner of 96 pixels on a screen 960 high gives 0.9.
      s = 1.0f - static_cast<float>(banner) / static_cast<float>(screen_height);
    }
    // With the anchor at the bottom, the squeeze frees its space at the top.
    layer->set_anchor({0, 0});
    layer->set_scale_y(s);
  } else if (store.get_bool(keys::bannerAllowed, false)) {
    bannerLayer = layer;
    setScale();
  }
}

void loadBanner::setScale() {
  bridge::SendMessageWithParams("loadAdMobBanner", bridge::Param::Dict{{"bundleid", "loadADMob"}});
}

void loadBanner::loadBannerAd(eng::Node* layer) {
  if (eng::engine().store().get_bool(keys::scaleY, false)) {
    // The same key leads setSceneScale into its first branch, so no new request is sent.
    setSceneScale(layer);
  } else {
    bannerLayer = layer;
    setScale();
  }
}
