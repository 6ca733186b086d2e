/*
 * Carries out one prepared drawing call on an SDL renderer. Darkening writes straight into a
 * surface's pixels; the other kinds go through the renderer, after setting the blend mode or tint
 * they need. Nothing is kept here between calls.
 */
#include "engine/sdl_call.h"

#include "engine/darkening.h"

namespace eng {
namespace {

// Two triangles over the four corners 0 1 2 3 (bottom left, bottom right, top right, top left).
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

void darken_surface(SDL_Renderer* renderer, SDL_Surface* surface, uint8_t alpha) {
  // What the renderer still holds back must be in the pixels first.
  SDL_RenderFlush(renderer);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Rows are stepped by the pitch in bytes, which can be more than four times the width.
  for (int y = 0; y < surface->h; ++y)
    darken(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch),
           size_t(surface->w), alpha);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

void issue(SDL_Renderer* renderer, const SdlCall& call) {
  switch (call.kind) {
    case SdlCall::kDarken:
      darken_surface(renderer, call.surface, call.color.a);
      return;
    case SdlCall::kFill:
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
      SDL_RenderFillRectF(renderer, &call.dst);
      return;
    case SdlCall::kCopy:
    case SdlCall::kQuad:
      break;
  }
  // Without a texture the colour comes from the vertices.
  if (!call.texture) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, call.v, 4, kQuad, 6);
    return;
  }
  // Tint and opacity stay on the texture after a call, so each copy sets its own;
  // SDL_RenderGeometry takes its colours from the vertices instead.
  SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
  SDL_SetTextureAlphaMod(call.texture, call.color.a);
  if (call.kind == SdlCall::kCopy) {
    SDL_RenderCopyExF(renderer, call.texture, &call.src, &call.dst, call.angle, nullptr, call.flip);
  } else {
    SDL_RenderGeometry(renderer, call.texture, call.v, 4, kQuad, 6);
  }
}

}  // namespace eng
