#pragma once
// How the desktop hosts' process keeps memory.
#include <cstddef>

namespace host {

// Freed memory stays in the process for the next allocation instead of going back to the
// system. SDL's software renderer makes every texture in memory of its own, and memory fresh
// from the system costs a page fault per 4 KiB on first touch (about 4 µs here): a 960x640
// image made into a texture during a fade took 2-4 ms in fresh memory, 0.5 ms in memory an
// earlier scene had let go. The process stays at its peak (about 140 MB for the whole game
// with screenshots), a few megabytes above what it would otherwise hold.
void keep_freed_memory();

// Touches `bytes` of heap now and frees them for later, so that the first scenes' textures
// do not pay the first touch either (the window: 64 MB, about 60 ms as it opens). After
// keep_freed_memory().
void warm_heap(size_t bytes);

}  // namespace host
