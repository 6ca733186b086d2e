#include "host/autoplay.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/sprite.h"
#include "engine/trace.h"
#include "engine/whole_file.h"
#include "framework/job_scene.h"
#include "framework/navigation.h"
#include "scenes/level_up.h"

namespace host {
namespace {

// Longest the game may go without a new scene or a new stage before the run gives up: a
// player repeating itself on a broken scene is not progress.
constexpr int kStuckFrames = 30 * 120;
// Taps on the way out of a finished job before the run gives up on it (a locked button takes
// two, the first asking for the video).
constexpr int kLeaveTaps = 5;
// How long the popup needs before its buttons answer, with a margin.
constexpr int kPopupFrames = 75;

// The node when a child can see it and tap it, else null.
eng::Node* shown(eng::Node* n) {
  return n && n->visible() && n->scale_x() > 0 ? n : nullptr;
}

LevelUp* level_up_of(eng::Node& job) {
  for (auto& child : job.children())
    if (auto* popup = dynamic_cast<LevelUp*>(child.get())) return popup;
  return nullptr;
}

}  // namespace

Autoplay::Autoplay(Session& session, bool whole_game)
    : s_(session), whole_game_(whole_game), captures_failed_(session.engine.captures_failed()) {}

Autoplay::~Autoplay() {
  write_index();
}

bool Autoplay::give_up(const std::string& why) {
  eng::report_error("autoplay: " + why);
  failed_ = true;
  return finish();
}

eng::Node* Autoplay::running_layer() const {
  auto* scene = s_.engine.director().scene();
  return scene && !scene->children().empty() ? scene->children()[0].get() : nullptr;
}

void Autoplay::shot(const std::string& name) {
  // A stage seen again in the same scene is a player going round in circles.
  if (!stages_.insert(name).second) return;
  stalled_frames_ = 0;
  stage_ = name;
  std::string file = std::to_string(shots_.size() + 1) + "-" + name;
  std::fprintf(stderr, "autoplay: %s\n", name.c_str());
  if (s_.save_shot(file))
    shots_.push_back(file);
  else if (!s_.shots.empty())
    shot_lost_ = true;  // reported by the writer
}

void Autoplay::report_offers(eng::Node& job, framework::Offers offers) {
  if (!check_) return;
  if (LevelUp* popup = level_up_of(job)) {
    offers.clear();  // the popup lies over the job: only its buttons answer
    for (const char* name : {"home", "replay", "next_btn"})
      offers.push_back({popup->find(name), framework::Offer::Kind::button});
  } else if (auto* scene = dynamic_cast<JobScene*>(&job)) {
    for (eng::Node* button :
         {static_cast<eng::Node*>(scene->homeButton), static_cast<eng::Node*>(scene->nextButton),
          static_cast<eng::Node*>(scene->soundButton)})
      offers.push_back({button, framework::Offer::Kind::button});
  }
  std::erase_if(offers, [](const framework::Offer& o) { return !framework::seen(o.node); });
  check_(stage_, offers);
}

bool Autoplay::write_index() {
  if (shots_.empty() || std::exchange(index_written_, true)) return true;
  std::ostringstream out;
  out << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Station Jobs: autoplay</title>\n"
         "<style>body{font-family:sans-serif;background:#223}figure{display:inline-block;"
         "margin:8px;color:#fff}img{width:480px;border:2px solid #fff}</style>\n";
  for (auto& s : shots_)
    out << "<figure><img src=\"" << s << ".png\"><figcaption>" << s << "</figcaption></figure>\n";
  auto file = s_.shots / "index.html";
  std::string why = eng::write_whole_file(file, out.str());
  if (why.empty()) return true;
  eng::report_error("cannot write " + file.string() + ": " + why);
  return false;
}

bool Autoplay::before_frame() {
  if (done_) return false;
  if (auto why = lost_or_stuck()) return give_up(*why);
  if (held_check_ && player_ && running_layer()) {
    auto held = player_->held(*running_layer());
    if (!held.empty()) held_check_(stage_, held);
  }
  if (gestures_.play_one(s_.engine)) return true;
  auto& director = s_.engine.director();
  auto* scene = director.scene();
  if (!scene || director.in_transition()) return true;
  const std::string& label = scene->label();
  if (label != scene_label_) enter_scene(label);
  ++idle_frames_;
  if (label == "Policy" || label == "Splash") return true;
  if (label == "MainMenu") return menu_step(*scene, "main-menu", "playBtn", 30 * 10, 30 * 3);
  if (label == "GamePlaySceneSelection")
    return menu_step(*scene, "selection", "board" + std::to_string(next_job_), 30 * 2, 30 * 4);
  return job_step(label);
}

std::optional<std::string> Autoplay::lost_or_stuck() {
  // What it was asked for is lost: the play goes no further.
  if (shot_lost_) return "a screenshot could not be saved";
  if (s_.engine.captures_failed() > captures_failed_) return "the photo could not be saved";
  if (++stalled_frames_ <= kStuckFrames) return std::nullopt;
  auto* scene = s_.engine.director().scene();
  return (scene ? scene->label() : std::string("the game")) + " made no progress for 120 s";
}

void Autoplay::enter_scene(const std::string& label) {
  scene_label_ = label;
  idle_frames_ = 0;
  ended_ = false;
  leave_taps_ = 0;
  stalled_frames_ = 0;
  stages_.clear();
}

bool Autoplay::menu_step(eng::Node& scene, const std::string& stage, const std::string& button,
                         int settle, int after) {
  if (!whole_game_) return finish();
  // Let the scene's introduction play out, then press on; a locked board asks for a video
  // first, and is tapped again once the answer has come.
  if (idle_frames_ < settle) return true;
  shot(stage);
  if (auto* b = scene.find(button)) gestures_.tap(framework::centre(b));
  gestures_.pause(after);
  idle_frames_ = 0;
  return true;
}

bool Autoplay::job_step(const std::string& label) {
  eng::Node* layer = running_layer();
  framework::PlayerFactory player = framework::player_for(label);
  if (!player || !layer) return give_up("no player for scene " + label);
  if (playing_ != label) {
    playing_ = label;
    auto* job = dynamic_cast<JobScene*>(layer);
    playing_job_ = job ? job->jobNumber() : next_job_;
    player_ = player();
    idle_frames_ = 0;
  }
  if (!ended_ && !player_->finished(*layer)) {
    player_->next(*layer, gestures_,
                  [this](const std::string& stage) { shot(playing_ + "-" + stage); });
    if (!gestures_.empty()) {
      idle_frames_ = 0;
      report_offers(*layer, player_->offered(*layer));
    }
    return true;
  }
  if (!ended_) {
    // A popup's buttons answer once its reward animation is over.
    if (++popup_frames_ < kPopupFrames) return true;
    popup_frames_ = 0;
    ended_ = true;
    player_.reset();
    shot(label + (level_up_of(*layer) ? "-popup" : "-end"));
    report_offers(*layer, {});
    if (!whole_game_) return finish();
  }
  return go_on(*layer);
}

bool Autoplay::go_on(eng::Node& job) {
  if (++leave_taps_ > kLeaveTaps) return give_up(playing_ + " could not be left");
  int after = playing_job_ + 1;
  while (after <= 6 && !framework::job_factory(after)) ++after;
  if (after > 6) return finish();
  next_job_ = after;
  LevelUp* popup = level_up_of(job);
  auto* scene = dynamic_cast<JobScene*>(&job);
  eng::Node* button = nullptr;
  if (after == playing_job_ + 1) {
    button = shown(popup ? popup->find("next_btn") : nullptr);
    if (!button && scene) button = shown(scene->nextButton);
  }
  // A job missing from the sequence is stepped over through the selection.
  if (!button) button = shown(popup ? popup->find("home") : nullptr);
  if (!button && scene) button = shown(scene->homeButton);
  if (!button) return finish();
  gestures_.tap(framework::centre(button));
  // A locked next button asks for a video first; tap it again once the answer has come.
  gestures_.pause(30 * 4);
  idle_frames_ = 0;
  return true;
}

}  // namespace host
