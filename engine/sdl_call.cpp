#include "engine/sdl_call.h"

namespace eng {
namespace {

// Two triangles over the four corners 0 1 2 3 (bottom left, bottom right, top right, top left).
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

void issue(SDL_Renderer* renderer, const SdlCall& call) {
  if (!call.texture) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, call.v, 4, kQuad, 6);
    return;
  }
  SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
  SDL_SetTextureAlphaMod(call.texture, call.color.a);
  if (call.copy) {
    SDL_RenderCopyExF(renderer, call.texture, &call.src, &call.dst, call.angle, nullptr, call.flip);
  } else {
    SDL_RenderGeometry(renderer, call.texture, call.v, 4, kQuad, 6);
  }
}

}  // namespace eng
