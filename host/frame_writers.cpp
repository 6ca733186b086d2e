#include "host/frame_writers.h"

namespace host {

std::shared_ptr<eng::OffscreenFrame> install_frame_writers(Session& session, bool window) {
  auto frames = eng::install_frame_writer(
      session.engine, window ? eng::FrameWrites::queued : eng::FrameWrites::at_once);
  // A shot still being written counts as saved; a failure is reported when it is seen.
  session.shot_writer = [&session, frames](const std::filesystem::path& file) {
    eng::follow_density(session.engine, *frames);
    return frames->queue_png(file)().value_or(true);
  };
  return frames;
}

}  // namespace host
