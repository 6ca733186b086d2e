/*
 * Draws the engine's frame on SDL surfaces in memory and turns the pixels into PNG files, within
 * the call or on a queue's threads. Direct drawing uses own_, the target of the current output
 * size. A queued shot is recorded on the calling thread, where paint_frame reads the engine, and
 * replayed later on a target borrowed from idle_ under idle_mutex_. Failures from the queue are
 * reported and counted when the next shot is queued, a result is asked for, or finish_writes is
 * called.
 */
#include "engine/offscreen_frame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/frame_painter.h"
#include "engine/recorded_frame.h"
#include "engine/sdl_canvas.h"
#include "engine/trace.h"

namespace eng {
namespace {

// Drawing a shot costs more than encoding it, so a few are drawn side by side.
size_t queue_threads() {
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 2 stays 2 and 16
  // becomes 4.
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace

// The frame's pixels are kept with red and blue in the other order than the textures' (ARGB),
// so that SDL blends every image with its plain code. With the same order it takes a blender
// of its own for each processor (MMX on x86-64, plain elsewhere), whose roundings differ by a
// few levels: the same game would give other pictures on a phone.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ABGR8888;

// canvas_ exists only if both the surface and the renderer could be made, so it marks success:
// without it draw does nothing and pixels returns an empty Frame.
class OffscreenFrame::Target {
 public:
  Target(Size output, Size design) : output_(output) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(output.w), int(output.h), 32, kFrameFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      report_error(std::string("cannot make an offscreen renderer: ") + SDL_GetError());
      return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, design, surface_);
  }
  // The order matters: the canvas holds textures of the renderer, and the renderer draws into the
  // surface.
  ~Target() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool ok() const { return canvas_ != nullptr; }
  Size output() const { return output_; }
  SDL_Surface* surface() const { return surface_; }
  double texture_bytes() const { return canvas_ ? canvas_->texture_bytes() : 0; }
  template <class Paint>
  void draw(Paint paint) {
    if (!canvas_) return;
    canvas_->begin_frame();
    paint(*canvas_);
    // SDL may hold drawing commands back; presenting flushes them, so that pixels() reads the
    // whole picture.
    SDL_RenderPresent(renderer_);
  }
  void prepare_coming_scene(Engine& engine) {
    if (canvas_) eng::prepare_coming_scene(engine, *canvas_);
  }
  Frame pixels() const {
    Frame f;
    if (!canvas_) return f;
    f.width = surface_->w;
    f.height = surface_->h;
    f.pixels.resize(size_t(f.width) * size_t(f.height));
    // Source rows may be padded, hence the surface's own pitch; the result is packed at 4 bytes a
    // pixel, 3840 bytes a row for a width of 960.
    SDL_ConvertPixels(f.width, f.height, kFrameFormat, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), f.width * 4);
    return f;
  }

 private:
  Size output_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

OffscreenFrame::OffscreenFrame(Engine& engine, Size output)
    : engine_(engine),
      output_(output),
      design_(engine.view().design),
      own_(std::make_unique<Target>(output, engine.view().design)),
      queue_(queue_threads()) {}

// Defined here because destroying the unique_ptrs needs the complete Target, which the header only
// declares.
OffscreenFrame::~OffscreenFrame() = default;

bool OffscreenFrame::ok() const {
  return own_->ok();
}

// The same size keeps the target and its loaded textures; a new size starts with a new target.
void OffscreenFrame::set_output(Size output) {
  if (output == output_) return;
  output_ = output;
  own_ = std::make_unique<Target>(output, design_);
}

SDL_Surface* OffscreenFrame::surface() const {
  return own_->surface();
}

double OffscreenFrame::texture_bytes() const {
  return own_->texture_bytes();
}

void OffscreenFrame::render() {
  own_->draw([this](Canvas& canvas) { paint_frame(engine_, canvas); });
}

void OffscreenFrame::prepare_coming_scene() {
  own_->prepare_coming_scene(engine_);
}

Frame OffscreenFrame::pixels() const {
  return own_->pixels();
}

bool OffscreenFrame::write_png(const std::filesystem::path& file) {
  if (!ok()) return false;
  render();
  std::string error;
  if (!write_png_file(file, pixels(), error)) {
    ++files_lost_;
    report_error("cannot write " + file.string() + ": " + error);
    return false;
  }
  return true;
}

FrameWrite OffscreenFrame::queue_png(const std::filesystem::path& file) {
  if (!ok()) return [] { return false; };
  auto frame = std::make_shared<RecordedFrame>();
  paint_frame(engine_, *frame);
  // The job runs later, when output_ may have changed, so the size is copied now; the shared
  // pointer keeps the recording alive until then.
  auto written =
      queue_.write(file, [this, frame, output = output_] { return draw_queued(*frame, output); });
  report_failures(queue_.take_failures());
  return [this, written]() -> std::optional<bool> {
    // A zero wait only polls: the empty optional means the file is still being written, and the
    // caller may ask again.
    if (written.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
    report_failures(queue_.take_failures());
    return written.get();
  };
}

// The lock covers taking and returning a target, not the drawing, so shots are drawn in parallel.
// A target leaves the list while in use, so no two threads share one. One returned after a size
// change stays idle until the next call drops it.
Frame OffscreenFrame::draw_queued(const RecordedFrame& frame, Size output) {
  std::unique_ptr<Target> target;
  {
    std::lock_guard lock(idle_mutex_);
    // Targets of an earlier size are not wanted again.
    std::erase_if(idle_, [output](const auto& idle) { return idle->output() != output; });
    if (!idle_.empty()) {
      target = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!target) target = std::make_unique<Target>(output, design_);
  target->draw([&frame](Canvas& canvas) { frame.replay(canvas); });
  Frame pixels = target->pixels();
  std::lock_guard lock(idle_mutex_);
  idle_.push_back(std::move(target));
  return pixels;
}

void OffscreenFrame::finish_writes() {
  report_failures(queue_.finish());
}

void OffscreenFrame::report_failures(std::vector<std::string> failures) {
  files_lost_ += int(failures.size());
  for (auto& line : failures) report_error(line);
}

void follow_density(Engine& engine, OffscreenFrame& frame) {
  Size design = engine.view().design;
  auto density = float(engine.textures().density());
  frame.set_output({design.w * density, design.h * density});
}

std::shared_ptr<OffscreenFrame> install_frame_writer(Engine& engine, FrameWrites how) {
  auto frame = std::make_shared<OffscreenFrame>(engine, engine.view().design);
  // The writer shares ownership of the frame, which therefore lives on if the host drops the
  // returned pointer. The density is followed at each capture, since the engine's pictures may
  // have changed since the last.
  engine.frame_writer = [&engine, frame, how](const std::filesystem::path& file) -> FrameWrite {
    follow_density(engine, *frame);
    if (how == FrameWrites::queued) return frame->queue_png(file);
    bool ok = frame->write_png(file);
    return [ok] { return ok; };
  };
  return frame;
}

}  // namespace eng
