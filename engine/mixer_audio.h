#pragma once
// Sound through SDL_mixer: looping music with a volume, effects on mixer channels (several
// at once, panned; pitch is not supported and ignored), decoded once per file.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerAudio final : public AudioBackend {
 public:
  // Opens the audio device; null, with the reason in `why`, when there is none.
  static std::unique_ptr<MixerAudio> open(std::string& why);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void play_music(const std::filesystem::path& file, bool loop) override;
  void set_music_volume(float volume) override;
  void play_effect(const std::filesystem::path& file, bool loop, float pitch, float pan,
                   float gain) override;
  void stop_all_effects() override;

 private:
  MixerAudio() = default;
  Mix_Chunk* chunk(const std::filesystem::path& file);
  int free_channel();

  Mix_Music* music_ = nullptr;
  std::map<std::filesystem::path, Mix_Chunk*> chunks_;  // null: could not be decoded
};

}  // namespace eng
