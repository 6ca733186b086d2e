#pragma once
// --mix: what the game plays, mixed one step at a time on the game's clock (a step's worth of
// sound before each step, the last after the run), kept in memory and written whole as a
// 16-bit stereo WAV when the run ends. The same run gives the same bytes.
#include <filesystem>
#include <string>

#include "host/session.h"

namespace eng {
class MixerAudio;
}

namespace host {

class MixFile {
 public:
  // Mixes from `audio`, which the session's engine plays through, from the next step on.
  MixFile(Session& session, eng::MixerAudio& audio, std::filesystem::path file);
  // Mixes the last step and writes the file: "" once it is whole, otherwise why not.
  std::string finish();

 private:
  void mix_step();

  eng::MixerAudio& audio_;
  std::filesystem::path file_;
  std::string samples_;  // little-endian 16-bit stereo frames
  long long steps_ = 0;
};

}  // namespace host
