#pragma once
// Sound through SDL_mixer's decoders and our own mix (engine/sound_mix.h): each file decoded
// once into the device's format, then music and effects mixed, ducked and limited by the
// SoundMix, which SDL_mixer's music hook hands to the device. Offline, on SDL's dummy
// driver, nothing plays by itself: the caller renders the mix frame by frame on its own
// clock (the headless host's mix file).
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio.h"
#include "engine/sound_mix.h"

namespace eng {

class MixerAudio final : public AudioBackend {
 public:
  // Opens the audio device; null, with the reason in `why`, when there is none.
  static std::unique_ptr<MixerAudio> open(std::string& why);
  // Decodes without playing: the mix comes only from `render`.
  static std::unique_ptr<MixerAudio> open_offline(std::string& why);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void play_music(const std::filesystem::path& file, bool loop) override;
  void set_music_volume(float volume) override;
  void play_effect(const std::filesystem::path& file, bool loop, float pitch, float pan, float gain,
                   bool voice) override;
  void stop_all_effects() override;

  int rate() const { return mix_.rate(); }
  // The next frames of the mix, 16-bit stereo interleaved (offline).
  void render(int16_t* out, size_t frames);
  size_t effects_playing();
  bool music_playing();

 private:
  explicit MixerAudio(int rate) : mix_(rate) {}
  static std::unique_ptr<MixerAudio> open_mixer(bool offline, std::string& why);
  static void hook(void* self, Uint8* stream, int bytes);
  // The decoded file, null when it cannot be decoded (reported once for effects).
  std::shared_ptr<const Pcm> decoded(const std::filesystem::path& file, const char* what);

  SoundMix mix_;
  std::mutex mutex_;  // the game's thread and the device's
  std::map<std::filesystem::path, std::shared_ptr<const Pcm>> decoded_;
};

}  // namespace eng
