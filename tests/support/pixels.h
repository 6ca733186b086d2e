#pragma once
// Test images made and read back with SDL: solid PNG files, and pixels of rendered frames.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <ostream>

namespace testing_support {

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
  friend std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// Each channel within `tolerance` (blending rounds differently from one renderer to another).
inline bool near(Rgb a, Rgb b, int tolerance = 3) {
  auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline void write_solid_png(const std::filesystem::path& file, int w, int h, Rgb c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// The pixel at column x, row y (from the top).
inline Rgb pixel(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  SDL_LockSurface(s);
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  SDL_memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

// A PNG file decoded; freed with the object.
struct Picture {
  explicit Picture(const std::filesystem::path& file) : surface(IMG_Load(file.c_str())) {}
  ~Picture() { SDL_FreeSurface(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  int width() const { return surface ? surface->w : 0; }
  int height() const { return surface ? surface->h : 0; }
  Rgb at(int x, int y) const { return pixel(surface, x, y); }
  SDL_Surface* surface;
};

}  // namespace testing_support
