#include "engine/offscreen_frame.h"

#include <SDL.h>
#include <SDL_image.h>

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
  canvas_ = std::make_unique<SdlCanvas>(renderer_, engine.textures(), engine.view().design);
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

bool OffscreenFrame::write_png(const std::filesystem::path& file) {
  if (!canvas_) return false;
  render();
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    report_error("cannot write " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

void install_frame_writer(Engine& engine) {
  auto frame = std::make_shared<OffscreenFrame>(engine, engine.view().design);
  engine.frame_writer = [frame](const std::filesystem::path& file) {
    return frame->write_png(file);
  };
}

}  // namespace eng
