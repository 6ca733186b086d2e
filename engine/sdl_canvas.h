#pragma once
// The canvas over an SDL renderer: design space (y up) stretched onto the renderer's whole
// output, both axes independently. Images are decoded once per renderer and dropped when
// the engine's texture cache is emptied.
#include <filesystem>
#include <map>
#include <string>

#include "engine/canvas.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class Textures;

class SdlCanvas final : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, Textures& textures, Size design);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Clears the output to black and takes its current size.
  void begin_frame();
  void draw_image(const std::string& image, const Affine& to_world, Rect dest, Rect source,
                  Color3 tint, uint8_t opacity) override;
  void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) override;

  SDL_Renderer* renderer() const { return renderer_; }
  Size output() const { return output_; }

 private:
  SDL_Texture* texture(const std::string& image);
  // The corners of r (node space) in output pixels, y down, in the order of kQuad.
  void quad(const Affine& to_world, Rect r, SDL_Color color, const SDL_FPoint uv[4],
            SDL_Vertex out[4]) const;
  void drop_textures();
  void draw_skewed(SDL_Texture* tex, SDL_Vertex v[4], Rect source);

  SDL_Renderer* renderer_;
  Textures& textures_;
  Size design_;
  Size output_;
  uint64_t generation_;
  std::map<std::filesystem::path, SDL_Texture*> decoded_;
};

}  // namespace eng
