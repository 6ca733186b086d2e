/*
 * Mounts a folder on the browser's storage and copies it in or out; both copies return at once and
 * finish in a callback.
 */
#include "web/browser_storage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, station_mount_storage, (const char* dir, bool* ready), {
  var path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(error) {
    if (error) err("station: cannot read " + path + " back from the browser's storage (" + error + ")");
    // Runs after the mounting call has returned, so `ready` must point to something that lives on,
    // not to a caller's local.
    HEAP8[ready] = 1;
  });
});

EM_JS(void, station_save_storage, (), {
  var state = Module.stationStorage || (Module.stationStorage = {running: false, again: false});
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  FS.syncfs(false, function done(error) {
    if (error) err("station: cannot write to the browser's storage (" + error + ")");
    // One flag stands for every request made meanwhile: three calls during a write-back cause one
    // more, not three.
    if (state.again) {
      state.again = false;
      FS.syncfs(false, done);
    } else {
      state.running = false;
    }
  });
});
// clang-format on

namespace web {

void mount_browser_storage(const char* dir, bool* ready) {
  station_mount_storage(dir, ready);
}

void save_browser_storage() {
  station_save_storage();
}

}  // namespace web
