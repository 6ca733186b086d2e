/*
 * Hands both calls straight to JavaScript functions, declared with C linkage so that their names
 * stay unmangled.
 */
#include "web/browser_storage.h"

// In web/browser_storage.js.
extern "C" {
void station_mount_storage(const char* dir, bool* ready);
void station_save_storage();
}

namespace web {

void mount_browser_storage(const char* dir, bool* ready) {
  station_mount_storage(dir, ready);
}

void save_browser_storage() {
  station_save_storage();
}

}  // namespace web
