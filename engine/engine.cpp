#include "engine/engine.h"

#include <cassert>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "engine/trace.h"

namespace eng {
namespace {
// Set and cleared on the engine's thread, under the lock that other threads hold shared
// while they use the engine.
Engine* the_engine = nullptr;
std::shared_mutex life_lock;
}  // namespace

Engine::Engine(Options o)
    : files_(o.assets, o.writable),
      store_(o.writable / "station-keys.json"),
      audio_(files_, o.audio ? std::move(o.audio) : std::make_unique<SilentAudio>()),
      textures_(files_),
      scene_files_(files_),
      particle_files_(files_),
      random_(o.seed),
      director_(*this) {
  std::unique_lock lock(life_lock);
  assert(!the_engine && "one engine at a time");
  the_engine = this;
}

Engine::~Engine() {
  director_.shutdown();  // the scenes may still use the engine as they leave
  {
    // Waits for other threads still using the engine; later ones find none.
    std::unique_lock lock(life_lock);
    the_engine = nullptr;
  }
  store_.flush();  // with what they wrote
}

Engine& Engine::current() {
  assert(the_engine);
  return *the_engine;
}

bool Engine::exists() {
  return the_engine != nullptr;
}

bool Engine::with_current(const std::function<void(Engine&)>& use) {
  std::shared_lock lock(life_lock);
  if (!the_engine) return false;
  use(*the_engine);
  return true;
}

void Engine::open_url(const std::string& url) {
  trace("url", {{"url", url}});
  if (on_open_url) on_open_url(url);
}

void Engine::capture_next_frame(const std::string& name,
                                std::function<void(bool, const std::string&)> done) {
  captures_.push_back({name, std::move(done)});
}

void Engine::finish_frame() {
  for (auto& c : std::exchange(captures_, {})) {
    auto file = files_.writable_dir() / c.name;
    FrameWrite written = frame_writer ? frame_writer(file) : [] { return false; };
    writing_.push_back(
        {std::move(file), std::move(c.done), std::move(written), textures_.density()});
  }
  bool wrote = false;
  // A `done` may ask for another capture: that one is written at the end of the next step.
  while (!writing_.empty()) {
    std::optional<bool> ok = writing_.front().written();
    if (!ok) break;
    Writing w = std::move(writing_.front());
    writing_.pop_front();
    trace("capture", {{"file", w.file.string()}, {"ok", *ok}});
    wrote = wrote || *ok;
    if (*ok) textures_.drawn_at(w.file, w.density);
    if (!*ok) ++captures_failed_;
    if (w.done) w.done(*ok, w.file.string());
  }
  if (!host_writes_keys) wrote = store_.flush() || wrote;
  if (wrote && on_writable_written) on_writable_written();
}

bool Engine::write_keys() {
  bool wrote = store_.flush();
  if (wrote && on_writable_written) on_writable_written();
  return wrote;
}

}  // namespace eng
