/*
 * Turns sound names into files for the backend: a play request is traced, then looked up, and a
 * name not found is reported and dropped.
 */
#include "engine/audio.h"

#include <fstream>

#include "engine/files.h"
#include "engine/trace.h"

namespace eng {

Audio::Audio(const Files& files, std::unique_ptr<AudioBackend> backend)
    : files_(files), backend_(std::move(backend)) {}

void Audio::play_music(const std::string& name, bool loop) {
  trace("music", {{"path", name}});
  auto file = files_.find(name);
  if (!file) return report_error("sound not found: " + name);
  backend_->play_music(*file, loop);
}

void Audio::set_music_volume(float volume) {
  volume_ = volume;
  trace("volume", {{"music", double{volume}}});
  backend_->set_music_volume(volume);
}

void Audio::play_effect(const std::string& name, bool loop, float pitch, float pan, float gain) {
  trace("effect", {{"path", name}, {"loop", loop}});
  auto file = files_.find(name);
  if (!file) return report_error("sound not found: " + name);
  // The voice list is matched by the name as passed in, not by the found path, so both must be
  // spelled alike.
  backend_->play_effect(*file, loop, pitch, pan, gain, is_voice(name));
}

void Audio::stop_all_effects() {
  trace("stopEffects");
  backend_->stop_all_effects();
}

void Audio::read_voices(const std::string& list) {
  auto file = files_.find(list);
  std::ifstream in;
  if (file) in.open(*file);
  if (!in.is_open()) return report_error("cannot read the list of spoken lines " + list);
  // Cleared only once the list is open, so a list that cannot be opened keeps the earlier voices.
  voices_.clear();
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) voices_.insert(line);
}

}  // namespace eng
