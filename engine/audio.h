#pragma once
// Background music and sound effects. The facade resolves names through the search paths,
// reports every start and stop to the trace, and hands playback to a backend: silent for the
// headless host and tests, a mixer in the window. Effects named in the voice list are spoken
// lines, which a mixer plays over the music.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace eng {

class Files;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play_music(const std::filesystem::path& file, bool loop) = 0;
  virtual void set_music_volume(float volume) = 0;
  virtual void play_effect(const std::filesystem::path& file, bool loop, float pitch, float pan,
                           float gain, bool voice) = 0;
  virtual void stop_all_effects() = 0;
  // Decodes an effect before it is played, where the backend decodes at all.
  virtual void decode_ahead(const std::filesystem::path& /*file*/) {}
};

class SilentAudio final : public AudioBackend {
 public:
  void play_music(const std::filesystem::path&, bool) override {}
  void set_music_volume(float) override {}
  void play_effect(const std::filesystem::path&, bool, float, float, float, bool) override {}
  void stop_all_effects() override {}
};

class Audio {
 public:
  Audio(const Files& files, std::unique_ptr<AudioBackend> backend);
  void play_music(const std::string& name, bool loop);
  void set_music_volume(float volume);
  float music_volume() const { return volume_; }
  void play_effect(const std::string& name, bool loop, float pitch = 1, float pan = 0,
                   float gain = 1);
  void stop_all_effects();
  // Reads the asset file `list`, one sound name a line: the spoken lines.
  void read_voices(const std::string& list);
  bool is_voice(const std::string& name) const { return voices_.count(name) > 0; }
  AudioBackend& backend() { return *backend_; }
  void set_backend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

 private:
  const Files& files_;
  std::unique_ptr<AudioBackend> backend_;
  float volume_ = 1;
  std::set<std::string> voices_;
};

}  // namespace eng
