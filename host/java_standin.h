#pragma once
// The desktop stand-in for the Java side: does what the Android activity would with the
// game's messages and answers through the session's handler of messages from the Java side
// (the bridge's native entry, as the JNI entry uses it). With adverts:
//   "loadAdMobBanner"       after 1 s: "returnFromBanner" with the banner height (90 device
//                           pixels at 640 of window height, scaled with the window)
//   "showAd" / "hideAd"     the banner strip is shown / hidden
//   "loadAdMobInterstitial" an interstitial is loaded; "requestAdMobInterstitial" shows it
//                           as a full-screen card for 2 s
//   "callUnityAd10/20/30"   a video card for 3 s, then "returnFromUnity" with 10, 20 or 30
//   "savePhoto"             copies "GalleryImageName.png" of the writable folder into its
//                           gallery/ folder under a new name
// Ad-free, as when a person plays and there is no advertising to stand in for: no banner
// answer (the scene keeps its full height), no cards, "returnFromUnity" at once (the lock's
// own opening plays), and the photo copied as above.
#include <memory>

#include "host/session.h"

namespace host {

class JavaStandin {
 public:
  enum class Clock {
    game,  // answers before the session's steps at fixed game times: runs stay reproducible
    wall,  // answers from a thread of its own after real delays, as the activity would, but
           // between the session's steps
  };
  enum class Card { none, advertisement, video };
  enum class Adverts { shown, none };

  // Installs itself as the bridge's receiver (and, on the game clock, a hook before each of
  // the session's steps) until it is destroyed.
  JavaStandin(Session& session, Clock clock, Adverts adverts);
  ~JavaStandin();
  JavaStandin(const JavaStandin&) = delete;
  JavaStandin& operator=(const JavaStandin&) = delete;

  // What a window draws over the game; safe from any thread.
  bool banner_shown() const;
  bool interstitial_loaded() const;
  Card card() const;
  // Gallery copies that could not be written (each reported as it failed).
  int copies_lost() const;

  class State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace host
