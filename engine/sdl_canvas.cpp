#include "engine/sdl_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/sdl_call.h"
#include "engine/textures.h"
#include "engine/trace.h"

namespace eng {
namespace {

// A piece of the decoding or of a texture that prepare() makes at once, in pixels: a few
// dozen rows of a screen-wide image.
constexpr double kSlicePixels = 16384;

SDL_Color sdl_color(Color3 c, uint8_t opacity) {
  return {c.r, c.g, c.b, opacity};
}

// The darkening works on 32-bit pixels with alpha, if any, in the highest byte.
bool darkens_in_place(const SDL_Surface* s) {
  // The OR leaves 0xff000000 unchanged only if the alpha mask has no lower bits: masks 0 and
  // 0xff000000 pass, 0x000000ff does not.
  return s && s->format->BytesPerPixel == 4 && (s->format->Amask | 0xff000000u) == 0xff000000u;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Size design, SDL_Surface* pixels)
    : renderer_(renderer),
      design_(design),
      output_(design),
      pixels_(darkens_in_place(pixels) ? pixels : nullptr) {}

// The renderer must still exist here, since SDL destroys a renderer's textures along with it.
SdlCanvas::~SdlCanvas() {
  for (auto& [image, held] : textures_)
    if (held.texture) SDL_DestroyTexture(held.texture);
}

void SdlCanvas::begin_frame() {
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.image.expired()) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  int w = 0, h = 0;
  // If the size cannot be had, the one from before stays in use.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) output_ = {float(w), float(h)};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

bool SdlCanvas::preparing(const Node* scene, int frames_left) {
  if (scene != next_scene_) {
    next_scene_ = scene;
    budget_ = {};
  }
  return scene && budget_.new_frame(frames_left, prepare_time_);
}

void SdlCanvas::prepare(const Image& image, bool drawn) {
  if (image.file().empty() || has_texture(image)) return;
  double pixels = double(image.pixel_size().w) * double(image.pixel_size().h);
  if (!decodes_) {
    if (!image.decoded()) return budget_.waits(pixels, drawn);
    if (!budget_.fits(pixels, drawn)) return;
    auto start = std::chrono::steady_clock::now();
    texture(image);
    budget_.made(pixels, drawn, std::chrono::steady_clock::now() - start);
    return;
  }
  // Row by row: first the decoding, then the texture.
  const double width = std::max(image.pixel_size().w, 1.0f);
  const int rows = std::max(1, int(kSlicePixels / width));
  for (;;) {
    auto it = textures_.find(&image);
    int made = it != textures_.end() && !it->second.image.expired() ? it->second.rows : 0;
    int to_decode = image.rows_to_decode();
    double to_make = std::max(0.0, double(image.pixel_size().h) - made);
    double left = (to_decode + to_make) * width;
    if (has_texture(image) || left <= 0) return;
    // A slice is of one kind of work, counted as what it does: a decoding slice credited
    // with the texture's rows too would let the owed work seem done a slice too early.
    double slice = std::min(to_decode > 0 ? to_decode : to_make, double(rows)) * width;
    if (!budget_.fits(slice, drawn)) return budget_.waits(left - slice, drawn);
    auto start = std::chrono::steady_clock::now();
    if (to_decode > 0)
      image.decode_rows(rows);
    else
      make_rows(image, rows);
    budget_.made(slice, drawn, std::chrono::steady_clock::now() - start);
  }
}

bool SdlCanvas::has_texture(const Image& image) const {
  auto it = textures_.find(&image);
  return it != textures_.end() && !it->second.image.expired() && it->second.whole();
}

double SdlCanvas::texture_bytes() const {
  double bytes = 0;
  for (auto& [image, held] : textures_) {
    int w = 0, h = 0;
    if (held.texture && SDL_QueryTexture(held.texture, nullptr, nullptr, &w, &h) == 0)
      bytes += 4.0 * w * h;
  }
  return bytes;
}

SDL_Texture* SdlCanvas::texture(const Image& image) {
  // Textures has already reported a missing or unreadable image.
  if (image.file().empty()) return nullptr;
  make_rows(image, std::numeric_limits<int>::max());
  return textures_.at(&image).texture;
}

void SdlCanvas::make_rows(const Image& image, int rows) {
  auto it = textures_.find(&image);
  // An entry whose image is gone belongs to an earlier image at the same address.
  if (it != textures_.end() && it->second.image.expired()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it != textures_.end() && it->second.whole()) return;
  const Image::Pixels& px = image.pixels();
  if (it == textures_.end()) {
    SDL_Texture* tex = nullptr;
    if (px.argb.empty()) {
      report_error("image " + image.file().string() + " cannot be decoded: " + px.error);
    } else {
      tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              px.width, px.height);
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    it = textures_.emplace(&image, Held{image.weak_from_this(), tex, 0, px.height}).first;
    if (px.argb.empty()) return;
  }
  Held& held = it->second;
  int n = std::min(rows, held.height - held.rows);
  SDL_Rect part{0, held.rows, px.width, n};
  if (held.texture &&
      SDL_UpdateTexture(held.texture, &part, px.argb.data() + size_t(held.rows) * px.width,
                        px.width * 4) == 0) {
    held.rows += n;
    return;
  }
  report_error("image " + image.file().string() + " cannot be made a texture: " + SDL_GetError());
  if (held.texture) SDL_DestroyTexture(held.texture);
  held.texture = nullptr;
}

void SdlCanvas::quad(const Affine& to_world, Rect r, SDL_Color color, const SDL_FPoint uv[4],
                     SDL_Vertex out[4]) const {
  Vec2 corners[4] = {
      r.origin, {r.max_x(), r.min_y()}, {r.max_x(), r.max_y()}, {r.min_x(), r.max_y()}};
  for (int i = 0; i < 4; ++i) {
    Vec2 w = to_world.apply(corners[i]);
    // Scales each axis by itself and turns y over: with a 960 by 640 design on a 1920 by 1280
    // output, (0, 0) lands at (0, 1280).
    SDL_FPoint px{w.x * output_.w / design_.w, (design_.h - w.y) * output_.h / design_.h};
    out[i] = {px, color, uv[i]};
  }
}

void SdlCanvas::draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source,
                           Color3 tint, uint8_t opacity) {
  if (opacity == 0 || dest.empty()) return;
  SdlCall call;
  call.texture = texture(image);
  if (!call.texture) return;
  call.color = sdl_color(tint, opacity);
  // A quad that is still a rectangle on screen (any turn, any scale, a mirror) is copied with
  // SDL's rotating copy: the software renderer's triangle path reads past large textures.
  SDL_FPoint uv[4] = {{source.min_x(), 1 - source.min_y()},
                      {source.max_x(), 1 - source.min_y()},
                      {source.max_x(), 1 - source.max_y()},
                      {source.min_x(), 1 - source.max_y()}};
  SDL_Vertex* v = call.v;
  quad(to_world, dest, call.color, uv, v);
  auto sub = [](SDL_FPoint a, SDL_FPoint b) { return SDL_FPoint{a.x - b.x, a.y - b.y}; };
  SDL_FPoint ex = sub(v[1].position, v[0].position), ey = sub(v[3].position, v[0].position);
  float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
  if (w < 1e-3f || h < 1e-3f) return;
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) <= 1e-3f * w * h) {
    call.kind = SdlCall::kCopy;
    int tw = 0, th = 0;
    SDL_QueryTexture(call.texture, nullptr, nullptr, &tw, &th);
    // Image fractions are y up; texture rows run from the top down.
    call.src = {int(std::lround(source.min_x() * tw)), int(std::lround((1 - source.max_y()) * th)),
                int(std::lround(source.size.w * tw)), int(std::lround(source.size.h * th))};
    // Corner 0 is the bottom left of the content; on screen (y down) "up" is -ey.
    float cross = ex.x * ey.y - ex.y * ey.x;  // negative when not mirrored (y down)
    call.flip = cross > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    call.angle = std::atan2(ex.y, ex.x) * 180.0 / std::numbers::pi;
    SDL_FPoint centre{(v[0].position.x + v[2].position.x) / 2,
                      (v[0].position.y + v[2].position.y) / 2};
    call.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
  }
  make(call);
}

void SdlCanvas::fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) {
  if (opacity == 0 || dest.empty()) return;
  SdlCall call;
  call.color = sdl_color(color, opacity);
  SDL_FPoint uv[4] = {};
  quad(to_world, dest, call.color, uv, call.v);
  make(call);
}

void SdlCanvas::darken(uint8_t opacity) {
  if (opacity == 0) return;
  SdlCall call;
  call.color = {0, 0, 0, opacity};
  if (pixels_) {
    call.kind = SdlCall::kDarken;
    call.surface = pixels_;
  } else {
    call.kind = SdlCall::kFill;
    call.dst = {0, 0, output_.w, output_.h};
  }
  make(call);
}

void SdlCanvas::make(const SdlCall& call) {
  issue(renderer_, call);
  if (recording_) recording_->push_back(call);
}

}  // namespace eng
