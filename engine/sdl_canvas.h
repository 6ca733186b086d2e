#pragma once
// The canvas over an SDL renderer: design space (y up) stretched onto the renderer's whole
// output, both axes independently. Each image becomes a texture of this renderer when first
// drawn, which goes once nothing holds the image any more.
#include <map>
#include <memory>
#include <vector>

#include "engine/canvas.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

struct SdlCall;

class SdlCanvas final : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, Size design);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Clears the output to black and takes its current size; lets go of the textures of
  // images nothing holds.
  void begin_frame();
  void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source, Color3 tint,
                  uint8_t opacity) override;
  void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) override;
  // Makes the texture of a decoded image, up to a quarter screenful of new pixels a frame.
  void prepare(const Image& image) override;

  SDL_Renderer* renderer() const { return renderer_; }
  Size output() const { return output_; }
  // From now on (until null) every call made on the renderer is also added to `calls`. Its
  // textures are this canvas's, valid while the images they show are held.
  void record_calls(std::vector<SdlCall>* calls) { recording_ = calls; }

 private:
  SDL_Texture* texture(const Image& image);
  // The corners of r (node space) in output pixels, y down, in the order of kQuad.
  void quad(const Affine& to_world, Rect r, SDL_Color color, const SDL_FPoint uv[4],
            SDL_Vertex out[4]) const;
  void make(const SdlCall& call);

  struct Held {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture;  // null when the image cannot be decoded
  };

  SDL_Renderer* renderer_;
  Size design_;
  Size output_;
  std::map<const Image*, Held> textures_;
  std::vector<SdlCall>* recording_ = nullptr;
  float prepared_ = 0;  // pixels of the textures prepare() made this frame
};

}  // namespace eng
