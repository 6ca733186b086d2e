#pragma once
// How a host's screenshots and the game's captures reach their files.
#include <memory>

#include "engine/offscreen_frame.h"
#include "host/session.h"

namespace host {

// Screenshots are drawn and encoded on the PNG queue's threads. So are the window's captures:
// the game hears of one at the end of a later step, once its file is whole, and the window
// never waits for it. Headless, a capture is written within the step that takes it, so a
// run's steps do not depend on the machine's speed. Both are drawn at the pictures' density.
// Every file is whole once the returned frame's finish_writes() has run.
std::shared_ptr<eng::OffscreenFrame> install_frame_writers(Session& session, bool window);

}  // namespace host
