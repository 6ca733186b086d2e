#pragma once
// Sound through SDL_mixer's decoders and our own mix (engine/sound_mix.h): music and effects
// mixed, ducked and limited by the SoundMix, which SDL_mixer's post-mix hook hands to the
// device. Each effect is decoded whole once into the device's format. On a device the music
// is decoded as it plays, a buffer at a time in the device's callback (SDL_mixer's music
// player, at full volume, leaves it in the buffer our mix then takes): decoding a whole
// tune took a step tens of milliseconds, too long for a frame on the page, which has no
// thread to give it to. Offline, on SDL's dummy driver, nothing plays by itself: the music
// is decoded whole like an effect, to the same samples, and the caller renders the mix frame
// by frame on its own clock (the headless host's mix file).
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
  void decode_ahead(const std::filesystem::path& file) override;

  int rate() const { return mix_.rate(); }
  // The next frames of the mix, 16-bit stereo interleaved (offline).
  void render(int16_t* out, size_t frames);
  size_t effects_playing();
  bool music_playing();

 private:
  MixerAudio(int rate, bool offline) : mix_(rate), offline_(offline) {}
  static std::unique_ptr<MixerAudio> open_mixer(bool offline, std::string& why);
  static void postmix(void* self, Uint8* stream, int bytes);
  // The decoded file, null when it cannot be decoded (reported once).
  std::shared_ptr<const Pcm> decoded(const std::filesystem::path& file, const char* what);
  void stream_music(const std::filesystem::path& file, bool loop);

  struct FreeMusic {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
  };

  SoundMix mix_;
  const bool offline_;
  std::mutex mutex_;  // the game's thread and the device's
  std::map<std::filesystem::path, std::shared_ptr<const Pcm>> decoded_;
  // The music SDL_mixer streams on a device, and the files it could not open (reported once).
  std::unique_ptr<Mix_Music, FreeMusic> streamed_;
  std::set<std::filesystem::path> unplayable_;
};

}  // namespace eng
