#pragma once
// Renders the running frame into a memory surface through SDL's software renderer, so a
// screenshot needs no display at all.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/frame_write.h"
#include "engine/geometry.h"
#include "engine/png_queue.h"

struct SDL_Surface;

namespace eng {

class Engine;
class RecordedFrame;

class OffscreenFrame {
 public:
  // `output` in pixels; the engine's design area is stretched onto it.
  OffscreenFrame(Engine& engine, Size output);
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  bool ok() const;
  // Draws at this size from now on; frames already queued keep the size they were taken at.
  void set_output(Size output);
  // Draws what the screen shows now.
  void render();
  // After render(): gets a coming scene's images ready, as the window does once its frame is
  // shown.
  void prepare_coming_scene();
  // render() and then the surface as a PNG file; false (reported) when it cannot be written.
  bool write_png(const std::filesystem::path& file);
  // Records what the screen shows now; the queue's threads draw and write it. Reports files
  // that failed since, as does the result (asked while this frame lives) once it is ready.
  FrameWrite queue_png(const std::filesystem::path& file);
  // Waits until every queued file is written; reports those that failed.
  void finish_writes();
  // The files that could not be written so far (each reported as it failed was seen).
  int files_lost() const { return files_lost_; }
  SDL_Surface* surface() const;
  // The bytes of the textures its own drawing holds (render's, not the queue's).
  double texture_bytes() const;
  // The surface's pixels as they are now.
  Frame pixels() const;

  // A surface with its renderer and canvas, whose textures stay from one drawing to the next.
  class Target;

 private:
  void report_failures(std::vector<std::string> failures);
  // Draws `frame` on an idle target of that size (made when none is), on the calling thread.
  Frame draw_queued(const RecordedFrame& frame, Size output);

  Engine& engine_;
  Size output_, design_;
  std::unique_ptr<Target> own_;
  std::mutex idle_mutex_;
  std::vector<std::unique_ptr<Target>> idle_;  // for the queue's threads, one each at a time
  std::atomic<int> files_lost_{0};
  PngQueue queue_;  // gone first: its threads use idle_
};

// How the engine's captures are written: drawn and encoded within the step that takes them,
// or recorded there and written on the queue's threads (for a host that must not wait).
enum class FrameWrites { at_once, queued };

// Makes the engine's frame writer render offscreen frames into PNG files at the pictures'
// density (960 x 640 pixels, or 1920 x 1280 for the set of twice the pixels); the frame is the
// host's to queue screenshots with (after follow_density).
std::shared_ptr<OffscreenFrame> install_frame_writer(Engine& engine,
                                                     FrameWrites how = FrameWrites::at_once);
// Sizes `frame` for the engine's pictures as they are now: the design size times their density.
void follow_density(Engine& engine, OffscreenFrame& frame);

}  // namespace eng
