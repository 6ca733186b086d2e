#pragma once
// One drawing call of the canvas on an SDL renderer, everything worked out: what the canvas
// hands the renderer, kept so that a frame's calls can be replayed raw to measure the canvas.
#include <SDL.h>

namespace eng {

struct SdlCall {
  enum Kind {
    kQuad,    // SDL_RenderGeometry over v, textured or filled
    kCopy,    // SDL_RenderCopyExF of src onto dst
    kFill,    // SDL_RenderFillRectF of dst, blended
    kDarken,  // everything drawn so far on `surface` darkened by color.a, in its pixels
  };
  Kind kind = kQuad;
  SDL_Texture* texture = nullptr;  // null: a filled shape
  SDL_Surface* surface = nullptr;  // kDarken: what the software renderer draws into
  SDL_Color color{};               // the tint and opacity of a texture, or the fill
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Vertex v[4]{};
};

// Makes the call on the renderer.
void issue(SDL_Renderer* renderer, const SdlCall& call);

}  // namespace eng
