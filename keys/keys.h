#pragma once
// The names of every persisted key, in one place. A leaf: names only, no code, so every
// layer that reads or writes the store (bridge, framework, scenes, jobs) may include it.
// The names are shared with the Java side and stored files: spelt exactly as they are,
// "rulesMetaResponce" and "laodingImages" included.

namespace keys {

// Launch and the scene framework.
inline constexpr const char* justOnce = "justOnce";
inline constexpr const char* isAdLoaded = "isAdLoaded";
inline constexpr const char* firstLoad = "firstLoad";
inline constexpr const char* totalGameCoins = "totalGameCoins";
inline constexpr const char* selectionCheck = "selectionCheck";
inline constexpr const char* Check1 = "Check1";
inline constexpr const char* Check2 = "Check2";
inline constexpr const char* Check3 = "Check3";
inline constexpr const char* Check4 = "Check4";
inline constexpr const char* firstStart = "firstStart";
inline constexpr const char* touchState = "touchState";
inline constexpr const char* soundState = "soundState";
inline constexpr const char* effectState = "effectState";
inline constexpr const char* HandPointerPosition = "HandPointerPosition";

// Banner and interstitial.
inline constexpr const char* scaleY = "scaleY";
inline constexpr const char* adData = "adData";
inline constexpr const char* bannerAllowed = "bannerAllowed";
inline constexpr const char* isAdShowing = "isAdShowing";
inline constexpr const char* isOnMain = "isOnMain";

// Rewarded videos.
inline constexpr const char* unityAdLoaded = "unityAdLoaded";
inline constexpr const char* video10Viewed = "video10Viewed";
inline constexpr const char* video11Viewed = "video11Viewed";
inline constexpr const char* video12Viewed = "video12Viewed";
inline constexpr const char* video13Viewed = "video13Viewed";
inline constexpr const char* video20Viewed = "video20Viewed";
inline constexpr const char* video21Viewed = "video21Viewed";
inline constexpr const char* video22Viewed = "video22Viewed";
inline constexpr const char* video23Viewed = "video23Viewed";
inline constexpr const char* video30Viewed = "video30Viewed";
inline constexpr const char* video31Viewed = "video31Viewed";
inline constexpr const char* video32Viewed = "video32Viewed";
inline constexpr const char* video33Viewed = "video33Viewed";
inline constexpr const char* level5Check = "level5Check";
inline constexpr const char* level6Check = "level6Check";

// Promotion panel and exit dialog.
inline constexpr const char* rulesMetaResponce = "rulesMetaResponce";
inline constexpr const char* rulesExitMetaResponce = "rulesExitMetaResponce";
inline constexpr const char* exitImagePath = "exitImagePath";
inline constexpr const char* adImagePath = "adImagePath";
inline constexpr const char* newImagePath = "newImagePath";
inline constexpr const char* downloadAdImageComplete = "downloadAdImageComplete";
inline constexpr const char* downloadExitImageComplete = "downloadExitImageComplete";
inline constexpr const char* downloadThumbImageComplete = "downloadThumbImageComplete";
inline constexpr const char* laodingImages = "laodingImages";
inline constexpr const char* status = "status";
inline constexpr const char* useCase = "useCase";
inline constexpr const char* load = "load";
inline constexpr const char* show = "show";

}  // namespace keys
