#pragma once
// One running engine: the director, the store, files, audio, textures, the scene and
// particle files read, touch dispatch, the random source and the view. The game reaches it
// through eng::engine(); tests make their own, one at a time.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/frame_write.h"
#include "engine/geometry.h"
#include "engine/kept_files.h"
#include "engine/particle_description.h"
#include "engine/random.h"
#include "engine/scene_data.h"
#include "engine/store.h"
#include "engine/textures.h"
#include "engine/touch.h"

namespace eng {

// The design area and the screen it is stretched onto, both axes independently.
struct View {
  std::string name;
  Size design{960, 640};
  Size frame{960, 640};  // device pixels
  float scale_x() const { return frame.w / design.w; }
  float scale_y() const { return frame.h / design.h; }
  Vec2 to_design(Vec2 pixel_top_left) const {
    return {pixel_top_left.x / scale_x(), design.h - pixel_top_left.y / scale_y()};
  }
};

class Engine {
 public:
  struct Options {
    std::filesystem::path assets;
    std::filesystem::path writable;
    uint32_t seed = 1;
    std::unique_ptr<AudioBackend> audio;  // silent when null
  };
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // On the engine's thread.
  static Engine& current();
  static bool exists();
  // From any thread: runs `use` on the engine, if there is one, and the engine is not torn
  // down before `use` returns. False when there is none. `use` must not wait for the engine's
  // thread.
  static bool with_current(const std::function<void(Engine&)>& use);

  Director& director() { return director_; }
  Store& store() { return store_; }
  Files& files() { return files_; }
  Audio& audio() { return audio_; }
  Textures& textures() { return textures_; }
  Touches& touches() { return touches_; }
  Random& random() { return random_; }
  View& view() { return view_; }
  KeptFiles<scene::SceneData>& scene_files() { return scene_files_; }
  KeptFiles<ParticleDescription>& particle_files() { return particle_files_; }

  // Reported to the trace; the window host also hands it to whoever wants to print it.
  void open_url(const std::string& url);
  std::function<void(const std::string&)> on_open_url;

  // Writes the frame this step ends with into `name` in the writable directory, then calls
  // done(ok, path) at the end of the first step that finds the file whole (or failed): that
  // same step when the frame writer writes at once. Captures end in the order taken. The
  // frame is drawn at the pictures' density, and its image taken at the design size.
  void capture_next_frame(const std::string& name,
                          std::function<void(bool, const std::string&)> done);
  // Captures that ended without their file, so far.
  int captures_failed() const { return captures_failed_; }
  // The game asks the host to end the application (its exit dialog); the host honours it
  // between steps.
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Installed by whoever can render: starts writing the running scene to a PNG file, at the
  // pictures' density.
  std::function<FrameWrite(const std::filesystem::path&)> frame_writer;
  // Called by the director after each step: ends captures, and writes the keys the step
  // changed unless the host writes them.
  void finish_frame();
  // Set by a host that writes the keys itself (write_keys) once each frame is shown, so that
  // no frame waits for the disk.
  bool host_writes_keys = false;
  // Writes the keys changed since they were last written; true when it wrote.
  bool write_keys();
  // Called after a step that wrote into the writable folder (a capture, the keys); the web
  // host copies the folder to the browser's storage from here.
  std::function<void()> on_writable_written;

 private:
  Files files_;
  Store store_;
  Audio audio_;
  Textures textures_;
  KeptFiles<scene::SceneData> scene_files_;
  KeptFiles<ParticleDescription> particle_files_;
  Random random_;
  View view_;
  Touches touches_;
  Director director_;
  struct Capture {
    std::string name;
    std::function<void(bool, const std::string&)> done;
  };
  std::vector<Capture> captures_;  // asked for in this step
  struct Writing {
    std::filesystem::path file;
    std::function<void(bool, const std::string&)> done;
    FrameWrite written;
    int density;  // the pictures' when it was taken
  };
  std::deque<Writing> writing_;
  bool quit_requested_ = false;
  int captures_failed_ = 0;
};

inline Engine& engine() {
  return Engine::current();
}

}  // namespace eng
