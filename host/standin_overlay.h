#pragma once
// What the window draws for the Java stand-in over the game: the banner strip at the top
// and the full-screen advertisement and video cards.
#include "engine/canvas.h"
#include "host/java_standin.h"

namespace host {

void draw_standin(const JavaStandin& standin, eng::Canvas& canvas);

}  // namespace host
