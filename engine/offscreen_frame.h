#pragma once
// Renders the running frame into a memory surface through SDL's software renderer, so a
// screenshot needs no display at all.
#include <filesystem>
#include <memory>

#include "engine/geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class Engine;
class SdlCanvas;

class OffscreenFrame {
 public:
  // `output` in pixels; the engine's design area is stretched onto it.
  OffscreenFrame(Engine& engine, Size output);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  bool ok() const { return canvas_ != nullptr; }
  // Draws what the screen shows now.
  void render();
  // render() and then the surface as a PNG file; false (reported) when it cannot be written.
  bool write_png(const std::filesystem::path& file);
  SDL_Surface* surface() const { return surface_; }

 private:
  Engine& engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

// Makes the engine's frame writer render offscreen frames of the design size into PNG files.
void install_frame_writer(Engine& engine);

}  // namespace eng
