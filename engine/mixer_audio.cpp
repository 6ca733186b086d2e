/*
 * Plays one piece of music and up to 64 overlapping effects through SDL_mixer. An effect goes from
 * its file to a decoded chunk kept in a map, then to an idle channel, whose pan and volume are set
 * before it starts. The music and the chunks are owned here and freed before the device closes.
 */
#include "engine/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/trace.h"

namespace eng {
namespace {

constexpr int kFirstChannels = 16;
// Beyond this many effects at once a new one is dropped.
constexpr int kMostChannels = 64;

// Every sound file peaks at -1 dBFS at most (0.89). At these levels the music, a voice and
// two effects together peak at 0.89 * (0.35 + 3 * 0.25) = 0.98 and never clip.
constexpr float kMusicLevel = 0.35f;
constexpr float kEffectLevel = 0.25f;

// Clamps, then scales to SDL_mixer's 0..128: an effect of gain 1 gets 0.25 * 128 = 32.
int mixer_level(float fraction) {
  return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Read before the teardown below, whose calls could replace the error text.
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kFirstChannels);
  Mix_VolumeMusic(mixer_level(kMusicLevel));
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  // Channels stop first, so none is playing a chunk when it is freed.
  Mix_HaltChannel(-1);
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::play_music(const std::filesystem::path& file, bool loop) {
  // Freeing also stops the old piece, so a failed load leaves silence and music_ null.
  if (music_) Mix_FreeMusic(music_);
  music_ = Mix_LoadMUS(file.c_str());
  if (!music_) return report_error("cannot decode music " + file.string() + ": " + Mix_GetError());
  if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
    report_error("cannot play music " + file.string() + ": " + Mix_GetError());
}

void MixerAudio::set_music_volume(float volume) {
  Mix_VolumeMusic(mixer_level(volume * kMusicLevel));
}

Mix_Chunk* MixerAudio::chunk(const std::filesystem::path& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) report_error("cannot decode sound " + file.string() + ": " + Mix_GetError());
  // A null is kept too, so a file that cannot be decoded is reported once and later plays of it
  // end quietly.
  chunks_.emplace(file, c);
  return c;
}

int MixerAudio::free_channel() {
  int channels = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < channels; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (channels >= kMostChannels) return -1;
  // Doubles 16 to 32 to 64. Channels count from 0, so with 16 busy the first new one is 16, the
  // old count.
  Mix_AllocateChannels(std::min(channels * 2, kMostChannels));
  return channels;
}

void MixerAudio::play_effect(const std::filesystem::path& file, bool loop, float /*pitch*/,
                             float pan, float gain) {
  Mix_Chunk* c = chunk(file);
  if (!c) return;
  int ch = free_channel();
  if (ch < 0) return;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Pan lowers only the far side: 0.5 gives left 128 and right 255.
  Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan))),
                 static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan))));
  // A channel keeps its last volume, so each effect sets its own.
  Mix_Volume(ch, mixer_level(gain * kEffectLevel));
  Mix_PlayChannel(ch, c, loop ? -1 : 0);
}

void MixerAudio::stop_all_effects() {
  // Music plays outside the channels and goes on.
  Mix_HaltChannel(-1);
}

}  // namespace eng
