/*
 * Turns an interstitial request into one message to the Java side, ignoring both arguments.
 */
#include "framework/load_ad.h"

#include "bridge/ndk_helper.h"

void loadAd::loadInterAd(eng::Node*, eng::Menu*) {
  showAd();
}

void loadAd::showAd() {
  bridge::SendMessageWithParams("loadAdMobInterstitial",
                                bridge::Param::Dict{{"bundleid", "loadADMob"}});
}
