#include "engine/textures.h"

#include <fcntl.h>
#include <png.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "engine/files.h"
#include "engine/png_chunks.h"
#include "engine/png_rows.h"
#include "engine/trace.h"

namespace eng {

std::optional<Size> png_size(const std::filesystem::path& file) {
  // Plain system calls: a stream's buffers and locale cost more than reading 24 bytes.
  std::array<unsigned char, 24> h{};
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  ssize_t got = ::read(fd, h.data(), h.size());
  ::close(fd);
  if (got != ssize_t(h.size())) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h.data(), sig, 8) != 0 || std::memcmp(h.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto be32 = [&](int at) {
    return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
           uint32_t(h[at + 3]);
  };
  return Size{float(be32(16)), float(be32(20))};
}

int picture_density(Size output, Size design) {
  return output.w > design.w * 1.25f || output.h > design.h * 1.25f ? 2 : 1;
}

std::string two_x_name(const std::string& name) {
  if (!name.ends_with(".png")) return name;
  return name.substr(0, name.size() - 4) + "@2x.png";
}

namespace {

bool fits(Size size) {
  return size.w <= kLargestImageSide && size.h <= kLargestImageSide;
}

// libpng's simplified reader keeps no state between images, so threads may decode at once. It
// reads only the chunks that make the pixels, each bounded by what the header's size can need.
Image::Pixels decode_png(const std::filesystem::path& file) {
  Image::Pixels out;
  auto bytes = read_pixel_chunks(file, out.error);
  if (!bytes) return out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    out.argb.resize(size_t(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, out.argb.data(), 0, nullptr)) {
      out.width = int(image.width);
      out.height = int(image.height);
      return out;
    }
  }
  out.error = image.message;
  out.argb.clear();
  png_image_free(&image);
  return out;
}

}  // namespace

Image::Image(std::filesystem::path file, Size pixels, int density)
    : file_(std::move(file)), pixels_size_(pixels), density_(density) {}
Image::~Image() = default;

const Image::Pixels& Image::pixels() const {
  std::unique_lock lock(mutex_);
  if (state_ == kPending || state_ == kPartly) {
    std::unique_ptr<PngRows> partial = std::move(partial_);
    state_ = kDecoding;
    lock.unlock();
    Pixels decoded;
    if (partial)
      partial->read(partial->rows_left(), decoded.error);
    else if (!file_.empty())
      decoded = decode_png(file_);
    if (partial && decoded.error.empty()) {
      decoded.width = partial->width();
      decoded.height = partial->height();
      decoded.argb = partial->take();
    }
    lock.lock();
    pixels_ = std::move(decoded);
    state_ = kDone;
    decoded_.notify_all();
  }
  decoded_.wait(lock, [this] { return state_ == kDone; });
  return pixels_;
}

bool Image::decoded() const {
  std::lock_guard lock(mutex_);
  return state_ == kDone;
}

bool Image::decode_rows(int rows) const {
  std::unique_lock lock(mutex_);
  if (state_ == kDone) return true;
  if (state_ == kDecoding) return false;  // another thread has it
  std::unique_ptr<PngRows> partial = std::move(partial_);
  state_ = kDecoding;
  lock.unlock();
  Pixels decoded;
  bool whole = file_.empty();
  if (!whole && !partial) partial = PngRows::open(file_, decoded.error);
  if (!whole && (!partial || !partial->read(rows, decoded.error))) whole = true;
  if (!whole && partial->rows_left() == 0) {
    whole = true;
    decoded.width = partial->width();
    decoded.height = partial->height();
    decoded.argb = partial->take();
  }
  lock.lock();
  if (whole) {
    pixels_ = std::move(decoded);
    state_ = kDone;
    decoded_.notify_all();
  } else {
    partial_ = std::move(partial);
    state_ = kPartly;
  }
  return whole;
}

int Image::rows_to_decode() const {
  std::lock_guard lock(mutex_);
  switch (state_) {
    case kPending:
      return file_.empty() ? 0 : int(pixels_size_.h);
    case kPartly:
      return partial_->rows_left();
    default:
      return 0;
  }
}

Textures::~Textures() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<const Image> Textures::get(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::filesystem::path file;
  Size size;
  std::optional<std::filesystem::path> found;
  if (density_ == 2) found = files_.find(two_x_name(name));
  if (!found) found = files_.find(name);
  if (found) {
    if (auto s = size_of(*found); s && !fits(*s)) {
      report_error("image " + found->string() + ": " + beyond_largest_image(s->w, s->h));
    } else if (s) {
      file = *found;
      size = *s;
    } else {
      report_error("image " + found->string() + " is not a readable PNG file");
    }
  } else {
    report_error("image not found: " + name);
  }
  auto image = std::make_shared<Image>(file, size, density_of(file));
  cache_.emplace(name, image);
  if (ahead_ && !file.empty()) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { decode_queued(); });
    queue_.push_back(image);
    queued_.notify_one();
  }
  return image;
}

std::optional<Size> Textures::size_of(const std::filesystem::path& file) {
  // The game's own images do not change while it runs; others (a photo) may be rewritten.
  if (!files_.walked(file)) return png_size(file);
  auto known = sizes_.find(file.native());
  if (known != sizes_.end()) return known->second;
  auto size = png_size(file);
  if (size) sizes_.emplace(file.native(), *size);
  return size;
}

int Textures::density_of(const std::filesystem::path& file) const {
  if (file.native().ends_with("@2x.png")) return 2;
  auto drawn = drawn_.find(file.native());
  return drawn == drawn_.end() ? 1 : drawn->second;
}

void Textures::set_density(int density) {
  if (density == density_) return;
  density_ = density;
  remove_all();
}

void Textures::drawn_at(const std::filesystem::path& file, int density) {
  drawn_[file.native()] = density;
}

void Textures::measure_walked() {
  for (const auto& file : files_.walked_files())
    if (file.ends_with(".png")) size_of(file);
}

void Textures::decode_queued() {
#ifdef __linux__  // a Linux (and Android) scheduling class; the browser has none
  // Background work: woken by an image asked for, this thread must not take the core of the
  // one asking (a scene being made), only a free core. Batch scheduling keeps it from
  // preempting on wake-up; the lowest priority (Linux keeps one per thread) keeps the slices
  // it still gets on a shared core short and rare: at normal weight, a frame drawn during
  // the fade lost up to 20 ms to it, at the lowest about 4 ms at most, and seldom.
  sched_param normal{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto next = queue_.front().lock();
    queue_.pop_front();
    lock.unlock();
    // An image nothing holds any more is not decoded.
    if (next) next->pixels();
    next.reset();
    lock.lock();
  }
}

}  // namespace eng
