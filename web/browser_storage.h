#pragma once
// The writable folder kept in the browser's storage (IndexedDB; web/browser_storage.js): read
// back once before the game starts, written back after every step that wrote into it. One tab
// keeps it: a second tab of the game, a browser without storage, or one whose storage does not
// answer within a few seconds plays from memory, and the page shows a sign that nothing is
// kept. A write-back is one IndexedDB transaction, so a tab closed halfway keeps the files of
// the write before; together with the store's temporary file and rename, the stored keys are
// always a whole earlier or a whole later set. A failed write-back is tried again, under the
// same sign, until one succeeds.
namespace web {

// Makes the folder `dir` and starts reading it back; `*ready` turns true once that is done,
// within a few seconds (also when it failed, which is reported, and the game starts with what
// there is).
void mount_browser_storage(const char* dir, bool* ready);
// Starts writing the folder back. One write-back runs at a time; a request while one runs
// (or waits to be tried again) is served by one more after it.
void save_browser_storage();

}  // namespace web
