#include "framework/load_banner.h"

#include "keys/keys.h"
#include "bridge/ndk_helper.h"
#include "engine/engine.h"

void loadBanner::setSceneScale(eng::Node* layer) {
  auto& store = eng::engine().store();
  if (store.get_bool(keys::scaleY, false)) {
    bridge::SendMessageWithParams("showAd");
    auto& view = eng::engine().view();
    int screen_height = static_cast<int>(view.scale_y() * view.design.h);
    int banner = store.get_int(keys::adData, 0);
    float s = 1.0f - static_cast<float>(banner) / static_cast<float>(screen_height);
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
    setSceneScale(layer);
  } else {
    bannerLayer = layer;
    setScale();
  }
}
