#pragma once
// One drawing call of the canvas on an SDL renderer, everything worked out: what the canvas
// hands the renderer, kept so that a frame's calls can be replayed raw to measure the canvas.
#include <SDL.h>

namespace eng {

struct SdlCall {
  SDL_Texture* texture = nullptr;  // null: a filled shape
  SDL_Color color{};               // the tint and opacity of a texture, or the fill
  bool copy = false;               // SDL_RenderCopyExF of src onto dst; else the quad v
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Vertex v[4]{};
};

// Makes the call on the renderer.
void issue(SDL_Renderer* renderer, const SdlCall& call);

}  // namespace eng
