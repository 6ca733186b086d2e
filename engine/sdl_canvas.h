#pragma once
// The canvas over an SDL renderer: design space (y up) stretched onto the renderer's whole
// output, both axes independently. Each image becomes a texture of this renderer when first
// drawn, which goes once nothing holds the image any more.
#include <map>
#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/prepare_budget.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

struct SdlCall;

class SdlCanvas final : public Canvas {
 public:
  // `pixels`, when given, is the surface a software renderer made on it draws into, in a 32-bit
  // format: a fade's black then darkens its pixels directly, far cheaper there than the
  // renderer's blended fill.
  SdlCanvas(SDL_Renderer* renderer, Size design, SDL_Surface* pixels = nullptr);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Clears the output to black and takes its current size; lets go of the textures of
  // images nothing holds.
  void begin_frame();
  void draw_image(const Image& image, const Affine& to_world, Rect dest, Rect source, Color3 tint,
                  uint8_t opacity) override;
  void fill_rect(const Affine& to_world, Rect dest, Color3 color, uint8_t opacity) override;
  void darken(uint8_t opacity) override;
  // Wants a scene's images until a whole pass over them found nothing left to make.
  bool preparing(const Node* scene, int frames_left) override;
  // Makes the texture of a decoded image, as many a frame as the budget lets.
  void prepare(const Image& image, bool drawn) override;
  // Where no thread decodes images ahead (a browser's page), prepare() decodes them too,
  // rather than leaving them to the frame that first draws them, and cuts both the decoding
  // and the texture into pieces of a few rows, so that a frame's share fits its time.
  void decode_while_preparing() { decodes_ = true; }
  // The time the next frame's pass may spend on images not yet owed.
  void set_prepare_time(PrepareBudget::Duration time) { prepare_time_ = time; }
  // Whether the image has its texture (or is known to have none) on this renderer.
  bool has_texture(const Image& image) const;
  // The bytes of the textures this canvas holds (four a pixel).
  double texture_bytes() const;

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

  // Makes up to `rows` more rows of the image's texture (all of them, with the image's
  // pixels decoding now if need be, when more than it has).
  void make_rows(const Image& image, int rows);

  struct Held {
    std::weak_ptr<const Image> image;
    SDL_Texture* texture;  // null when the image cannot be decoded
    int rows = 0;          // made so far
    int height = 0;
    bool whole() const { return !texture || rows >= height; }
  };

  SDL_Renderer* renderer_;
  Size design_;
  Size output_;
  std::map<const Image*, Held> textures_;
  std::vector<SdlCall>* recording_ = nullptr;
  SDL_Surface* pixels_;
  const Node* next_scene_ = nullptr;  // whose images prepare() gets
  PrepareBudget budget_;
  PrepareBudget::Duration prepare_time_ = PrepareBudget::kPerFrame;
  bool decodes_ = false;
};

}  // namespace eng
