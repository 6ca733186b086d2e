#pragma once
// Images by name. Each image is looked up and measured when first asked for (one of the
// asset tree as it was walked, once for good); its pixels are decoded once, shared by every
// renderer: ahead, on a thread of the cache's, when decode_ahead is on (whoever draws every
// frame turns it on), or else when first drawn. Emptying the cache drops its hold on the
// images: the nodes that use one keep it until they let go, and one asked for afterwards is
// decoded anew. A missing or unreadable image is reported once and has no size.
//
// The tree holds each picture twice: NAME.png at one pixel per design point, and NAME@2x.png
// at two, for a screen that stretches the design area to twice its pixels or more. An image
// has the size in design points either way (its pixels over its density), so nothing placed,
// sized or hit-tested depends on the set a screen draws.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Files;
class PngRows;

// The widest and tallest image loaded: far beyond the game's own (the largest is the 960 x 640
// screen at twice its pixels), so a header that asks for more is a damaged or hostile file,
// reported like one.
inline constexpr int kLargestImageSide = 4096;

class Image : public std::enable_shared_from_this<Image> {
 public:
  // `pixels`: the file's width and height; `density`: its pixels per design point.
  Image(std::filesystem::path file, Size pixels, int density = 1);
  ~Image();
  const std::filesystem::path& file() const { return file_; }  // empty when missing
  // In design points.
  Size size() const { return {pixels_size_.w / float(density_), pixels_size_.h / float(density_)}; }
  Size pixel_size() const { return pixels_size_; }
  int density() const { return density_; }

  struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight alpha, row after row
    std::string error;           // why there are none
  };
  // Decodes now (what decode_rows() left, if it began), or waits for the thread that is
  // decoding; safe from any thread.
  const Pixels& pixels() const;
  // Whether pixels() would return at once.
  bool decoded() const;
  // Decodes up to `rows` more rows on the calling thread, for a host that cuts the work into
  // pieces that fit its frames; true once the pixels are whole (or known to be broken).
  bool decode_rows(int rows) const;
  // The rows decode_rows() has still to read.
  int rows_to_decode() const;

 private:
  std::filesystem::path file_;
  Size pixels_size_;
  int density_;
  mutable std::mutex mutex_;
  mutable std::condition_variable decoded_;
  // Partly decoded: decode_rows() has begun and `partial_` holds the rest.
  mutable enum { kPending, kPartly, kDecoding, kDone } state_ = kPending;
  mutable std::unique_ptr<PngRows> partial_;
  mutable Pixels pixels_;
};

class Textures {
 public:
  explicit Textures(const Files& files) : files_(files) {}
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  std::shared_ptr<const Image> get(const std::string& name);
  void remove_all() { cache_.clear(); }
  size_t count() const { return cache_.size(); }
  // From now on images are decoded on the cache's thread as soon as they are asked for.
  void decode_ahead() { ahead_ = true; }
  // Measures every image of the asset tree now (about 5 µs each), so that none asked for
  // later opens its file to be measured.
  void measure_walked();
  // The set images are asked for from: 1, or 2 for NAME@2x.png where the tree has it (else
  // NAME.png). A change empties the cache, so what is asked for from then on comes from the new
  // set, while what is shown keeps its own images until it lets go of them.
  void set_density(int density);
  int density() const { return density_; }
  // A capture drew `file` (outside the tree) at `density` pixels per design point: its image
  // has the design size of the frame it shows.
  void drawn_at(const std::filesystem::path& file, int density);

 private:
  void decode_queued();
  std::optional<Size> size_of(const std::filesystem::path& file);
  int density_of(const std::filesystem::path& file) const;

  const Files& files_;
  std::map<std::string, std::shared_ptr<Image>> cache_;
  std::unordered_map<std::string, Size> sizes_;  // kept when the cache is emptied
  std::unordered_map<std::string, int> drawn_;   // captures' densities
  int density_ = 1;
  bool ahead_ = false;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::weak_ptr<const Image>> queue_;
  bool stopping_ = false;
  std::thread thread_;  // started with the first image decoded ahead
};

// Width and height from a PNG file's header, without decoding it.
std::optional<Size> png_size(const std::filesystem::path& file);

// The picture set for an output of this many pixels: 2 once it stretches the design area by
// more than a quarter on either axis (a 1280 x 800 screen), else 1 (up to a 1024 x 768 one).
int picture_density(Size output, Size design);

// The name of a picture in the set of twice the pixels: NAME@2x.png for NAME.png.
std::string two_x_name(const std::string& name);

}  // namespace eng
