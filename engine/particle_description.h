#pragma once
// What a particle system emits, read from a description file of "key = value" lines
// (docs/particle-files.md). The files keep the game's names, which end in ".plist".
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace eng {

struct ParticleDescription {
  struct Spread {
    float value = 0, spread = 0;  // value ± spread, evenly
  };
  struct Rgba {
    float r = 255, g = 255, b = 255, a = 255;
  };
  double duration = -1;  // seconds of emission; -1 emits until stopped
  float rate = 0;        // particles per second
  int max = 100;         // most alive at once
  Spread lifetime{1, 0};
  Spread speed{0, 0};   // points per second
  Spread angle{90, 0};  // degrees, 0 to the right, 90 up
  Vec2 area;            // half width and half height of the emitting box
  Vec2 gravity;         // points per second, per second
  Spread start_size{8, 0}, end_size{8, 0};
  Rgba start_color, end_color;
  std::string texture;  // drawn as squares without one
};

// Reads a description; each bad line is reported with `label` and its number, and the key
// keeps its default.
ParticleDescription parse_particle_description(std::string_view text, const std::string& label);

// Reads the description file through the engine's files (one of the asset tree once, its bad
// lines reported that time); nothing (reported) when missing.
std::optional<ParticleDescription> load_particle_description(const std::string& name);

}  // namespace eng
