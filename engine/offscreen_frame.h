#pragma once
// Renders the running frame into a memory surface through SDL's software renderer, so a
// screenshot needs no display at all.
#include <filesystem>
#include <memory>

#include "engine/geometry.h"
#include "engine/png_queue.h"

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
  // render() now, the file written on the queue's thread. Reports files that failed since.
  bool queue_png(const std::filesystem::path& file);
  // Waits until every queued file is written; reports those that failed.
  void finish_writes();
  SDL_Surface* surface() const { return surface_; }
  // The surface's pixels as they are now.
  Frame pixels() const;

 private:
  void report_failures(std::vector<std::string> failures);

  Engine& engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  PngQueue queue_;
};

// Makes the engine's frame writer render offscreen frames of the design size into PNG files;
// the frame is the host's to queue screenshots with.
std::shared_ptr<OffscreenFrame> install_frame_writer(Engine& engine);

}  // namespace eng
