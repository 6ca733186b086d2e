#pragma once
// A frame's file on its way to disk, as the engine's captures and the hosts' screenshots see it.
#include <functional>
#include <optional>

namespace eng {

// Asked on the engine's thread: once the file is whole or has failed, whether it was written
// (a failure reported by then); nothing while it is still being written.
using FrameWrite = std::function<std::optional<bool>()>;

}  // namespace eng
