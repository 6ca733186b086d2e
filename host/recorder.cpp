#include "host/recorder.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

constexpr int64_t kLongestWait = 86400 * 30;  // steps

// Nine significant digits bring a float back exactly.
std::string point(eng::Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g,%.9g", double{p.x}, double{p.y});
  return text;
}

// Four decimals of a whole number of steps round back to the same steps.
std::string seconds(int64_t steps) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", double(steps) / 30.0);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

Recorder::Recorder(Session& session, const std::string& file)
    : session_(session), written_to_(session.steps()) {
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) return;
  std::fputs("# Recorded play; replay it with: station --headless --java-side none --script FILE\n",
             out_);
  std::fflush(out_);
  session_.engine.touches().set_observer([this](eng::Touches::Input in, eng::Vec2 p) {
    using I = eng::Touches::Input;
    switch (in) {
      case I::began:
        write("down " + point(p), true);
        break;
      case I::moved:
        write("move " + point(p), true);
        break;
      case I::ended:
        write("up " + point(p), true);
        break;
      case I::cancelled:
        write("cancel", true);
        break;
      case I::back:
        write("back", false);
        break;
    }
  });
  session_.between_steps([this] {
    to_background_ = session_.to_background;
    to_foreground_ = session_.to_foreground;
    java_ = session_.java;
    session_.to_background = [this] {
      write("background", false);
      if (to_background_) to_background_();
    };
    session_.to_foreground = [this] {
      write("foreground", false);
      if (to_foreground_) to_foreground_();
    };
    session_.java = [this](const std::string& text) {
      write("java " + text, false);
      java_(text);
    };
  });
}

Recorder::~Recorder() {
  if (!out_) return;
  session_.engine.touches().set_observer(nullptr);
  session_.between_steps([this] {
    session_.to_background = to_background_;
    session_.to_foreground = to_foreground_;
    session_.java = java_;
  });
  // The replay lasts as long as the play did.
  write("", false);
  std::fclose(out_);
}

void Recorder::write(const std::string& line, bool takes_a_step) {
  std::lock_guard lock(mutex_);
  int64_t now = session_.steps();
  // A script's wait is at most a day.
  for (int64_t left = now - written_to_; left > 0; left -= kLongestWait)
    std::fprintf(out_, "wait %s\n", seconds(std::min(left, kLongestWait)).c_str());
  written_to_ = std::max(now, written_to_);
  if (!line.empty()) std::fprintf(out_, "%s\n", line.c_str());
  if (takes_a_step) ++written_to_;
  std::fflush(out_);
}

}  // namespace host
