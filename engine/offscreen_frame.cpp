#include "engine/offscreen_frame.h"

#include <SDL.h>

#include <cstring>

#include "engine/engine.h"
#include "engine/frame_painter.h"
#include "engine/sdl_canvas.h"
#include "engine/trace.h"

namespace eng {

OffscreenFrame::OffscreenFrame(Engine& engine, Size output) : engine_(engine) {
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, int(output.w), int(output.h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    report_error(std::string("cannot make an offscreen renderer: ") + SDL_GetError());
    return;
  }
  canvas_ = std::make_unique<SdlCanvas>(renderer_, engine.view().design);
}

OffscreenFrame::~OffscreenFrame() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenFrame::render() {
  if (!canvas_) return;
  canvas_->begin_frame();
  paint_frame(engine_, *canvas_);
  SDL_RenderPresent(renderer_);
}

Frame OffscreenFrame::pixels() const {
  Frame f;
  f.width = surface_->w;
  f.height = surface_->h;
  f.pixels.resize(size_t(f.width) * size_t(f.height));
  for (int y = 0; y < f.height; ++y)
    std::memcpy(f.pixels.data() + size_t(y) * size_t(f.width),
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                size_t(f.width) * 4);
  return f;
}

bool OffscreenFrame::write_png(const std::filesystem::path& file) {
  if (!canvas_) return false;
  render();
  std::string error;
  if (!write_png_file(file, pixels(), error)) {
    report_error("cannot write " + file.string() + ": " + error);
    return false;
  }
  return true;
}

bool OffscreenFrame::queue_png(const std::filesystem::path& file) {
  if (!canvas_) return false;
  render();
  queue_.write(file, pixels());
  report_failures(queue_.take_failures());
  return true;
}

void OffscreenFrame::finish_writes() {
  report_failures(queue_.finish());
}

void OffscreenFrame::report_failures(std::vector<std::string> failures) {
  for (auto& line : failures) report_error(line);
}

std::shared_ptr<OffscreenFrame> install_frame_writer(Engine& engine) {
  auto frame = std::make_shared<OffscreenFrame>(engine, engine.view().design);
  engine.frame_writer = [frame](const std::filesystem::path& file) {
    return frame->write_png(file);
  };
  return frame;
}

}  // namespace eng
