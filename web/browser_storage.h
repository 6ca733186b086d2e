#pragma once
// The writable folder kept in the browser's storage (IndexedDB, through emscripten's IDBFS):
// read back once before the game starts, written back after every step that wrote into it.
// A write-back is one IndexedDB transaction, so a tab closed halfway keeps the files of the
// write before; together with the store's temporary file and rename, the stored keys are
// always a whole earlier or a whole later set.
namespace web {

// Mounts the folder `dir` and starts reading it back; `*ready` turns true once that is done
// (also when it failed, which is reported, and the game starts with what there is).
void mount_browser_storage(const char* dir, bool* ready);
// Starts writing the folder back. One write-back runs at a time; a request while one runs
// is served by one more after it.
void save_browser_storage();

}  // namespace web
