/*
 * Takes the game's JSON messages, picks a reply by method name and queues it with the time it
 * falls due. receive() changes flags and queues acts under the mutex; the acts run later without
 * it, because an answer may send a message back into receive(). On the game clock a hook before
 * each step runs what is due. On the wall clock a worker thread sleeps until the earliest act and
 * has the session run it between steps.
 */
#include "host/java_standin.h"

#include <jansson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/java_link.h"
#include "engine/timing.h"
#include "engine/trace.h"
#include "engine/whole_file.h"

namespace host {
namespace fs = std::filesystem;

namespace {

std::string answer(const std::string& name, const std::string& bundleid) {
  json_t* message = json_pack("{s:s, s:{s:s}}", "calling_method_name", name.c_str(),
                              "calling_method_params", "bundleid", bundleid.c_str());
  char* text = json_dumps(message, JSON_COMPACT);
  std::string out = text;
  // json_dumps hands its text over to the caller, so it is freed apart from the message.
  std::free(text);
  json_decref(message);
  return out;
}

std::string name_of(const std::string& message) {
  // Text that is not JSON gives a null root, which the jansson calls below accept, so the result
  // is an empty name and receive() ignores the message.
  json_t* root = json_loads(message.c_str(), 0, nullptr);
  json_t* name = json_object_get(root, "calling_method_name");
  // Copied before the release below, since the characters belong to the parsed tree.
  std::string out = json_is_string(name) ? json_string_value(name) : "";
  json_decref(root);
  return out;
}

bool asks_for_video(const std::string& name) {
  return name == "callUnityAd10" || name == "callUnityAd20" || name == "callUnityAd30";
}

// False when the copy could not be written (the photo itself missing is the game's matter).
bool save_photo(const fs::path& writable) {
  fs::path from = writable / "GalleryImageName.png";
  fs::path gallery = writable / "gallery";
  std::error_code ec;
  std::ifstream in(from, std::ios::binary);
  if (!fs::is_regular_file(from, ec) || !in) {
    eng::report_error("savePhoto: there is no photo " + from.string());
    return true;
  }
  std::string photo(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    eng::report_error("savePhoto: cannot read " + from.string());
    return false;
  }
  fs::create_directories(gallery, ec);
  for (int n = 1;; ++n) {
    fs::path to = gallery / ("photo-" + std::to_string(n) + ".png");
    // Takes the first free number: beside photo-1.png and photo-2.png the copy becomes
    // photo-3.png.
    if (fs::exists(to, ec)) continue;
    // Whole or absent, as the photo it copies.
    std::string why = eng::write_whole_file(to, photo);
    if (!why.empty())
      eng::report_error("savePhoto: cannot copy " + from.string() + " to " + to.string() + ": " +
                        why);
    return why.empty();
  }
}

}  // namespace

class JavaStandin::State {
 public:
  State(Session& session, Clock clock, Adverts adverts)
      : session_(session), engine_(session.engine), clock_(clock), adverts_(adverts) {}

  void start_worker() {
    worker_ = std::thread([this] { work(); });
  }
  void stop_worker() {
    {
      // Set under the lock, so the worker cannot miss it between testing stopping_ and going to
      // sleep. The lock is let go before the join, as the worker needs it to leave its loop.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  // Before each step on the game clock: what is due now.
  void run_due() {
    // The due acts are taken out in one go, so an act queued while these run waits for the next
    // step, even with a delay of 0.
    for (auto& act : take_due(now())) act();
  }

  void receive(const std::string& message) {
    std::string name = name_of(message);
    // Held to the end of the handling, as later() and show_card() rely on it.
    std::lock_guard lock(mutex_);
    if (name == "savePhoto") {
      fs::path writable = engine_.files().writable_dir();
      later(0, [this, writable] {
        if (!save_photo(writable)) ++copies_lost_;
      });
    } else if (adverts_ == Adverts::none) {
      if (asks_for_video(name))
        later(0, [this, code = name.substr(name.size() - 2)] {
          answer_with("returnFromUnity", code);
        });
    } else if (name == "loadAdMobBanner") {
      // A view 960 high gives 90 * 960 / 640 = 135.
      long height = std::lround(90.0 * engine_.view().frame.h / 640.0);
      later(1, [this, height] { answer_with("returnFromBanner", std::to_string(height)); });
    } else if (name == "showAd" || name == "hideAd") {
      banner_shown_ = name == "showAd";
    } else if (name == "loadAdMobInterstitial") {
      interstitial_loaded_ = true;
    } else if (name == "requestAdMobInterstitial" && interstitial_loaded_) {
      // One load serves one request: a second request does nothing until another load.
      interstitial_loaded_ = false;
      show_card(Card::advertisement, 2, nullptr);
    } else if (asks_for_video(name)) {
      std::string code = name.substr(name.size() - 2);
      show_card(Card::video, 3, [this, code] { answer_with("returnFromUnity", code); });
    }
  }

  bool banner_shown() const {
    std::lock_guard lock(mutex_);
    return banner_shown_;
  }
  bool interstitial_loaded() const {
    std::lock_guard lock(mutex_);
    return interstitial_loaded_;
  }
  Card card() const {
    std::lock_guard lock(mutex_);
    return card_;
  }
  int copies_lost() const { return copies_lost_; }

 private:
  struct Pending {
    double due;
    std::function<void()> act;
  };

  // Answers go in through the session's handler of messages from the Java side.
  void answer_with(const std::string& name, const std::string& bundleid) {
    session_.java(answer(name, bundleid));
  }

  // Seconds on this stand-in's clock: whole steps of game time, or real time.
  double now() const {
    if (clock_ == Clock::game) return static_cast<double>(engine_.director().frames()) / 30.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }

  // Called with the lock held.
  void later(double seconds, std::function<void()> act) {
    // Due slightly early, so that rounding in the sum cannot push an act one step late: asked for
    // at frame 0 with 1 s, it runs at frame 30.
    pending_.push_back({now() + seconds - eng::kTimeTolerance, std::move(act)});
    wake_.notify_all();
  }
  void show_card(Card card, double seconds, std::function<void()> then) {
    card_ = card;
    // Numbers the cards, so that an old card's end does not hide a newer one. If card 1 is due to
    // end at 3 s and card 2 appears at 2 s, the count is 2 when card 1 ends, and card_ stays.
    int shown = ++cards_shown_;
    later(seconds, [this, shown, then = std::move(then)] {
      {
        // Released before then() runs: its answer may lead back to receive(), which locks this
        // same mutex and would block for good.
        std::lock_guard lock(mutex_);
        if (cards_shown_ == shown) card_ = Card::none;
      }
      if (then) then();
    });
  }

  std::vector<std::function<void()>> take_due(double at) {
    std::lock_guard lock(mutex_);
    std::vector<std::function<void()>> due;
    // Both lists keep the order of queueing, so acts that fall due together run in the order they
    // were asked for, not by due time.
    std::vector<Pending> rest;
    for (auto& p : pending_) {
      if (p.due <= at) {
        due.push_back(std::move(p.act));
      } else {
        rest.push_back(std::move(p));
      }
    }
    pending_ = std::move(rest);
    return due;
  }

  void work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (pending_.empty()) {
        // The loop tests everything again after a wake, so a wake without cause does no harm.
        wake_.wait(lock);
        continue;
      }
      double next = pending_.front().due;
      // pending_ is not sorted by time, since a short delay can be queued after a long one.
      for (auto& p : pending_) next = std::min(next, p.due);
      double wait = next - now();
      if (wait > 0) {
        // later() wakes this sleep too, so a newly queued act that is due sooner is not held up.
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
        continue;
      }
      lock.unlock();
      // Answers are handled outside the lock: handling one may send a message back here. They
      // land between the engine's steps.
      for (auto& act : take_due(now())) session_.between_steps(act);
      lock.lock();
    }
  }

  Session& session_;
  eng::Engine& engine_;
  const Clock clock_;
  const Adverts adverts_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  // Guards the queue, the banner, interstitial and card state, and stopping_. Mutable, so that the
  // const getters can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;
  bool banner_shown_ = false;
  bool interstitial_loaded_ = false;
  Card card_ = Card::none;
  int cards_shown_ = 0;
  bool stopping_ = false;
  // Atomic because the copying act adds to it, and copies_lost() reads it, without the lock.
  std::atomic<int> copies_lost_{0};
  std::thread worker_;
};

JavaStandin::JavaStandin(Session& session, Clock clock, Adverts adverts)
    : state_(std::make_shared<State>(session, clock, adverts)) {
  // Weak, so that the receiver and the step hook do not keep the state alive. The hook stays in
  // the session's list after this object is gone and then does nothing.
  std::weak_ptr<State> weak = state_;
  bridge::set_java_receiver([weak](const std::string& message) {
    if (auto s = weak.lock()) s->receive(message);
  });
  if (clock == Clock::wall) {
    state_->start_worker();
  } else {
    session.before_step.push_back([weak] {
      if (auto s = weak.lock()) s->run_due();
    });
  }
}

JavaStandin::~JavaStandin() {
  // The receiver is taken out first, so that the bridge hands over no new messages while the
  // worker stops. The worker must be joined before the state goes, as destroying a running
  // std::thread ends the process.
  bridge::set_java_receiver(nullptr);
  state_->stop_worker();
}

bool JavaStandin::banner_shown() const {
  return state_->banner_shown();
}
bool JavaStandin::interstitial_loaded() const {
  return state_->interstitial_loaded();
}
JavaStandin::Card JavaStandin::card() const {
  return state_->card();
}
int JavaStandin::copies_lost() const {
  return state_->copies_lost();
}

}  // namespace host
