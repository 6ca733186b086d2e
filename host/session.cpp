#include "host/session.h"

#include <algorithm>
#include <system_error>

#include "bridge/java_link.h"
#include "engine/trace.h"
#include "host/script.h"

namespace host {

Session::Session(eng::Engine& e, std::filesystem::path shots_dir)
    : engine(e),
      shots(std::move(shots_dir)),
      java([](const std::string& text) { bridge::receive_from_java(text); }) {}

bool shot_name_ok(const std::string& name) {
  // A NUL would end the name the system sees; other control characters make no file name a
  // person can read or type.
  bool printable = std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
  });
  return printable && !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

bool Session::save_shot(const std::string& name) {
  if (!shot_name_ok(name)) {
    eng::report_error("screenshot name \"" + shown(name) +
                      "\" is not a plain file name; not saved");
    return false;
  }
  if (shots.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(shots, ec);
  auto file = shots / (name + ".png");
  if (shot_writer) return shot_writer(file);
  if (!engine.frame_writer) {
    eng::report_error("cannot save screenshot " + file.string() + ": no renderer");
    return false;
  }
  // The writer reports why it failed; a file still being written counts as saved.
  return engine.frame_writer(file)().value_or(true);
}

eng::Node* Session::find_path(const std::vector<std::string>& names) const {
  eng::Node* at = engine.director().scene();
  for (auto& n : names) {
    if (!at) return nullptr;
    at = at->find(n);
  }
  return at;
}

}  // namespace host
