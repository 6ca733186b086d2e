#include "host/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/numbers.h"
#include "host/script_verbs.h"

namespace host {
namespace {

constexpr int64_t kLongestWait = 86400 * 30;  // steps

// Nine significant digits bring a float back exactly. A point beyond what a script may name
// (a node far off the screen) is written at that bound, off the screen all the same, so that
// the replay reads every line.
std::string point(eng::Vec2 p) {
  auto readable = [](float v) {
    constexpr double kFar = kMaxCoordinate;
    return std::isnan(v) ? 0.0 : std::clamp(double{v}, -kFar, kFar);
  };
  char text[64];
  std::snprintf(text, sizeof text, "%.9g,%.9g", readable(p.x), readable(p.y));
  return text;
}

// A script line of `verb`, with what follows it.
std::string line_of(Verb verb, std::string_view rest) {
  std::string line(verb_name(verb));
  if (!rest.empty() || verb == Verb::javaesc || verb == Verb::java) line += ' ';
  line += rest;
  return line;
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

// A Java text as a script line reads it back: as it is after `java`, unless it holds what a
// line cannot (a line break, a NUL, a CR the reader would take for the line's end), when it
// goes after `javaesc` with those and the backslash escaped.
std::string java_line(const std::string& text) {
  if (text.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos)
    return line_of(Verb::java, text);
  std::string line = line_of(Verb::javaesc, "");
  for (char c : text) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\0':
        line += "\\0";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
  return line;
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
        write(line_of(Verb::down, point(p)), true);
        break;
      case I::moved:
        write(line_of(Verb::move, point(p)), true);
        break;
      case I::ended:
        write(line_of(Verb::up, point(p)), true);
        break;
      case I::cancelled:
        write(line_of(Verb::cancel, ""), true);
        break;
      case I::back:
        write(line_of(Verb::back, ""), false);
        break;
    }
  });
  session_.between_steps([this] {
    to_background_ = session_.to_background;
    to_foreground_ = session_.to_foreground;
    java_ = session_.java;
    session_.to_background = [this] {
      write(line_of(Verb::background, ""), false);
      if (to_background_) to_background_();
    };
    session_.to_foreground = [this] {
      write(line_of(Verb::foreground, ""), false);
      if (to_foreground_) to_foreground_();
    };
    session_.java = [this](const std::string& text) {
      write(java_line(text), false);
      java_(text);
    };
  });
}

Recorder::~Recorder() {
  finish();
}

std::string Recorder::finish() {
  if (out_) {
    session_.engine.touches().set_observer(nullptr);
    session_.between_steps([this] {
      session_.to_background = to_background_;
      session_.to_foreground = to_foreground_;
      session_.java = java_;
    });
    // The replay lasts as long as the play did.
    write("", false);
  }
  std::lock_guard lock(mutex_);
  if (out_ && std::fclose(std::exchange(out_, nullptr)) != 0) note_failure(errno);
  return failed_errno_ ? std::strerror(failed_errno_) : "";
}

void Recorder::note_failure(int error) {
  if (!failed_errno_) failed_errno_ = error ? error : EIO;
}

void Recorder::write(const std::string& line, bool takes_a_step) {
  std::lock_guard lock(mutex_);
  if (!out_) return;
  int64_t now = session_.steps();
  errno = 0;
  bool ok = true;
  // A script's wait is at most a day.
  for (int64_t left = now - written_to_; left > 0; left -= kLongestWait)
    ok = std::fprintf(out_, "%s\n",
                      line_of(Verb::wait, seconds(std::min(left, kLongestWait))).c_str()) > 0 &&
         ok;
  written_to_ = std::max(now, written_to_);
  if (!line.empty()) {
    ok = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && ok;
    ok = std::fputc('\n', out_) != EOF && ok;
  }
  if (takes_a_step) ++written_to_;
  ok = std::fflush(out_) == 0 && ok;
  if (!ok) note_failure(errno);
}

}  // namespace host
