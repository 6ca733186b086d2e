#include "engine/mixer_audio.h"

#include <SDL_mixer.h>

#include "engine/trace.h"

namespace eng {

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
  return open_mixer(false, why);
}

std::unique_ptr<MixerAudio> MixerAudio::open_offline(std::string& why) {
  // SDL's dummy driver takes what the mixer asks and plays nothing.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  return open_mixer(true, why);
}

std::unique_ptr<MixerAudio> MixerAudio::open_mixer(bool offline, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  // 16-bit stereo, at whatever rate the device runs (a browser's is often 48 kHz): the
  // decoders convert every file to it.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          offline ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio(rate, offline));
  if (!offline) Mix_SetPostMix(postmix, audio.get());
  return audio;
}

MixerAudio::~MixerAudio() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltMusic();
  streamed_.reset();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL_mixer has filled the buffer with the streamed music alone (no channel of its own plays):
// our mix takes it in the music's place and writes the sum over it.
void MixerAudio::postmix(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<MixerAudio*>(self);
  auto* frames = reinterpret_cast<int16_t*>(stream);
  std::lock_guard lock(audio->mutex_);
  audio->mix_.render(frames, size_t(bytes) / 4, frames);
}

void MixerAudio::render(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  mix_.render(out, frames);
}

std::shared_ptr<const Pcm> MixerAudio::decoded(const std::filesystem::path& file,
                                               const char* what) {
  auto it = decoded_.find(file);
  if (it != decoded_.end()) return it->second;
  std::shared_ptr<Pcm> pcm;
  if (Mix_Chunk* c = Mix_LoadWAV(file.c_str())) {
    pcm = std::make_shared<Pcm>();
    auto* s = reinterpret_cast<const int16_t*>(c->abuf);
    pcm->samples.assign(s, s + c->alen / 2 / 2 * 2);
    Mix_FreeChunk(c);
  } else {
    report_error(std::string("cannot decode ") + what + " " + file.string() + ": " +
                 Mix_GetError());
  }
  decoded_.emplace(file, pcm);
  return pcm;
}

// SDL_mixer's calls take the device's lock, which its callback holds while it takes ours:
// none of them is made holding `mutex_`.
void MixerAudio::stream_music(const std::filesystem::path& file, bool loop) {
  std::unique_ptr<Mix_Music, FreeMusic> music;
  if (!unplayable_.count(file)) music.reset(Mix_LoadMUS(file.c_str()));
  if (music && Mix_PlayMusic(music.get(), loop ? -1 : 1) == 0) {
    streamed_ = std::move(music);  // the one it replaced has stopped: freed here
    return;
  }
  if (unplayable_.insert(file).second)
    report_error("cannot decode music " + file.string() + ": " + Mix_GetError());
  Mix_HaltMusic();
  streamed_.reset();
}

void MixerAudio::play_music(const std::filesystem::path& file, bool loop) {
  if (!offline_) return stream_music(file, loop);
  auto pcm = decoded(file, "music");
  std::lock_guard lock(mutex_);
  mix_.play_music(std::move(pcm), loop);
}

void MixerAudio::set_music_volume(float volume) {
  std::lock_guard lock(mutex_);
  mix_.set_music_volume(volume);
}

void MixerAudio::play_effect(const std::filesystem::path& file, bool loop, float /*pitch*/,
                             float pan, float gain, bool voice) {
  auto pcm = decoded(file, "sound");
  if (!pcm) return;
  std::lock_guard lock(mutex_);
  mix_.play_effect(std::move(pcm), loop, pan, gain, voice);
}

void MixerAudio::decode_ahead(const std::filesystem::path& file) {
  decoded(file, "sound");
}

void MixerAudio::stop_all_effects() {
  std::lock_guard lock(mutex_);
  mix_.stop_all_effects();
}

size_t MixerAudio::effects_playing() {
  std::lock_guard lock(mutex_);
  return mix_.effects_playing();
}

bool MixerAudio::music_playing() {
  if (!offline_) return Mix_PlayingMusic() != 0;
  std::lock_guard lock(mutex_);
  return mix_.music_playing();
}

}  // namespace eng
