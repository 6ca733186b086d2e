#pragma once
// The Java side a run's options name, and what the window draws for it over the game: the
// stand-in's banner strip at the top and its full-screen advertisement and video cards.
#include <optional>

#include "host/java_standin.h"
#include "host/options.h"

namespace host {

// Makes the Java side `side` names in `standin` (nothing answers for none) and has the
// window draw its banner and cards.
void install_java_side(Session& session, Options::JavaSide side, JavaStandin::Clock clock,
                       std::optional<JavaStandin>& standin);

}  // namespace host
