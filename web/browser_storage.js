// The writable folder kept in the browser's IndexedDB, in the records emscripten's IDBFS keeps
// (a database named by the folder at version 21, its store "FILE_DATA", one record a path:
// {timestamp, mode, contents}), so that what earlier versions of the page stored is read back.
//
// One tab of the game keeps the folder: it takes a lock on it for as long as it lives, and a
// second tab reads the folder back but plays from memory, so that neither erases what the
// other wrote. A write-back puts what changed since the last one and deletes what this tab
// removed, in one transaction: a tab closed at any moment keeps a whole earlier or a whole
// later folder. A failed write-back is tried again, a little later each time, while a sign on
// the page says that progress is not being kept; no storage at all, or one that does not
// answer within a few seconds, and the game plays from memory under the same sign.
mergeInto(LibraryManager.library, {
  $stationStorage__deps: ['$FS', '$PATH'],
  $stationStorage: {
    // How long opening and reading the storage may take before the game starts without it,
    // and how long one write-back may take before it counts as failed.
    OPEN_LIMIT_MS: 3000,
    SAVE_LIMIT_MS: 15000,
    RETRY_MS: [1000, 2000, 4000, 8000],
    DB_VERSION: 21,
    STORE: 'FILE_DATA',
    // The name of the key file: any other file is something a child made.
    KEYS: 'station-keys.json',
    dir: null,
    db: null,
    // What the storage holds as far as this tab knows, as `snapshot` gives it.
    stored: {},
    // Seen by the page and its tests as Module.stationStorage.
    state: { kept: true, running: false, again: false, failing: false, retries: 0 },
    askedToPersist: false,

    sign: function (shown) {
      if (Module.stationStorageSign) Module.stationStorageSign(shown);
    },

    inMemory: function (why) {
      stationStorage.state.kept = false;
      err('station: ' + why + '; this visit plays without keeping its progress');
      stationStorage.sign(true);
    },

    describe: function (error) {
      if (error && error.name) return error.name + (error.message ? ': ' + error.message : '');
      return String(error);
    },

    // Runs `step(answer)`; `done` gets the answer's arguments, or an error once `ms` have passed
    // without one. A database an answer brings late is closed.
    limited: function (ms, step, done) {
      var settled = false;
      var timer = setTimeout(function () {
        settled = true;
        done('no answer within ' + ms / 1000 + ' s');
      }, ms);
      step(function (error, db) {
        if (settled) {
          if (db && db !== stationStorage.db) db.close();
          return;
        }
        settled = true;
        clearTimeout(timer);
        done.apply(null, arguments);
      });
    },

    open: function (answer) {
      var request;
      try {
        request = indexedDB.open(stationStorage.dir, stationStorage.DB_VERSION);
      } catch (e) {
        return answer(stationStorage.describe(e));
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        var files = db.objectStoreNames.contains(stationStorage.STORE)
            ? request.transaction.objectStore(stationStorage.STORE)
            : db.createObjectStore(stationStorage.STORE);
        if (!files.indexNames.contains('timestamp')) {
          files.createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      request.onsuccess = function () {
        var db = request.result;
        db.onclose = function () {
          if (stationStorage.db === db) stationStorage.db = null;
        };
        answer(null, db);
      };
      request.onerror = function (e) {
        e.preventDefault();
        answer(stationStorage.describe(request.error));
      };
    },

    // Every record of the storage: [[path, record], ...].
    readAll: function (db, answer) {
      var records = [];
      try {
        var transaction = db.transaction([stationStorage.STORE], 'readonly');
        transaction.objectStore(stationStorage.STORE).openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          records.push([cursor.key, cursor.value]);
          cursor.continue();
        };
        transaction.oncomplete = function () {
          answer(null, db, records);
        };
        transaction.onabort = function () {
          answer(stationStorage.describe(transaction.error || 'the read was aborted'));
        };
      } catch (e) {
        answer(stationStorage.describe(e));
      }
    },

    // The records into the folder, folders before what they hold; a record that is not a file
    // or a folder of it is left out, with a line.
    place: function (records) {
      var dir = stationStorage.dir;
      records.sort(function (a, b) { return a[0] < b[0] ? -1 : 1; });
      records.forEach(function (r) {
        var path = r[0], entry = r[1];
        try {
          if (typeof path !== 'string' || path.indexOf(dir + '/') !== 0 || !entry) {
            throw new Error('not a file of ' + dir);
          }
          if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path, entry.mode);
          } else if (FS.isFile(entry.mode) && entry.contents instanceof Uint8Array) {
            FS.mkdirTree(PATH.dirname(path));
            FS.writeFile(path, entry.contents);
          } else {
            throw new Error('neither a file nor a folder');
          }
          FS.chmod(path, entry.mode);
          var time = new Date(entry.timestamp).getTime();
          if (!isNaN(time)) FS.utime(path, time, time);
        } catch (e) {
          err('station: the stored record ' + String(path) + ' is left out (' +
              (e.message || stationStorage.describe(e)) + ')');
        }
      });
      stationStorage.stored = stationStorage.snapshot({});
    },

    // The folder as it is now: path -> {mode, mtime, size, node, contents (null for a
    // folder)}. A file still the node of the same time and size as in `known` is not read
    // again: the game writes a file whole under another name and renames it, a new node.
    snapshot: function (known) {
      var found = {};
      var check = [stationStorage.dir];
      while (check.length) {
        var folder = check.pop();
        FS.readdir(folder).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = PATH.join2(folder, name);
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            check.push(path);
            found[path] = { mode: stat.mode, mtime: stat.mtime, contents: null };
          } else if (FS.isFile(stat.mode)) {
            var node = FS.lookupPath(path).node, was = known[path];
            var same = was && was.node === node && was.mtime.getTime() === stat.mtime.getTime() &&
                       was.size === stat.size;
            found[path] = { mode: stat.mode, mtime: stat.mtime, size: stat.size, node: node,
                            contents: same ? was.contents : FS.readFile(path) };
          }
        });
      }
      return found;
    },

    same: function (a, b) {
      if (a === b) return true;
      if (a === null || b === null) return false;
      if (a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) return false;
      }
      return true;
    },

    mount: function (dir, ready) {
      stationStorage.dir = dir;
      FS.mkdir(dir);
      function start() {
        HEAP8[ready] = 1;
      }
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        stationStorage.inMemory('the browser gives this page no storage (no indexedDB)');
        return start();
      }
      var began = false;
      function readBack(mine) {
        if (began) return;
        began = true;
        stationStorage.limited(stationStorage.OPEN_LIMIT_MS, function (answer) {
          stationStorage.open(function (error, db) {
            if (error) return answer(error);
            stationStorage.readAll(db, answer);
          });
        }, function (error, db, records) {
          if (error) {
            stationStorage.inMemory("the browser's storage cannot be read (" + error + ')');
            return start();
          }
          stationStorage.place(records);
          if (mine) {
            stationStorage.db = db;
          } else {
            db.close();
            stationStorage.inMemory('another tab of the game keeps its progress in this browser');
          }
          start();
        });
      }
      // The lock is held until the tab goes; without the Web Locks API the tab keeps the folder
      // as if it held it.
      if (!navigator.locks) return readBack(true);
      navigator.locks.request('station ' + dir, { ifAvailable: true }, function (lock) {
        readBack(!!lock);
        if (lock) return new Promise(function () {});
      }).catch(function (e) {
        err("station: cannot lock the game's storage (" + stationStorage.describe(e) + ')');
        readBack(true);
      });
    },

    save: function () {
      var state = stationStorage.state;
      if (!state.kept) return;
      if (state.running) {
        state.again = true;
        return;
      }
      state.running = true;
      stationStorage.write();
    },

    // One write-back of what changed since the last one that succeeded.
    write: function () {
      var state = stationStorage.state;
      state.again = false;
      var stored = stationStorage.stored;
      var now = stationStorage.snapshot(stored);
      var put = Object.keys(now).filter(function (path) {
        return !(path in stored) || !stationStorage.same(stored[path].contents, now[path].contents);
      });
      var gone = Object.keys(stored).filter(function (path) { return !(path in now); });
      if (!put.length && !gone.length) return stationStorage.written(now);
      var made = put.some(function (path) {
        return now[path].contents !== null && PATH.basename(path) !== stationStorage.KEYS;
      });
      if (made && !stationStorage.askedToPersist && navigator.storage && navigator.storage.persist) {
        stationStorage.askedToPersist = true;
        navigator.storage.persist().catch(function () {});
      }
      stationStorage.limited(stationStorage.SAVE_LIMIT_MS, function (answer) {
        function into(db) {
          try {
            var transaction = db.transaction([stationStorage.STORE], 'readwrite');
            var files = transaction.objectStore(stationStorage.STORE);
            put.forEach(function (path) {
              var entry = now[path];
              var record = { timestamp: new Date(entry.mtime), mode: entry.mode };
              if (entry.contents) record.contents = entry.contents;
              files.put(record, path);
            });
            gone.forEach(function (path) { files.delete(path); });
            transaction.oncomplete = function () { answer(null); };
            transaction.onabort = function () {
              answer(stationStorage.describe(transaction.error || 'the write was aborted'));
            };
          } catch (e) {
            answer(stationStorage.describe(e));
          }
        }
        if (stationStorage.db) return into(stationStorage.db);
        stationStorage.open(function (error, db) {
          if (error) return answer(error);
          stationStorage.db = db;
          into(db);
        });
      }, function (error) {
        if (error) stationStorage.failed(error);
        else stationStorage.written(now);
      });
    },

    written: function (now) {
      var state = stationStorage.state;
      stationStorage.stored = now;
      if (state.failing) {
        state.failing = false;
        state.retries = 0;
        err("station: the browser's storage keeps the game's progress again");
        stationStorage.sign(false);
      }
      if (state.again) stationStorage.write();
      else state.running = false;
    },

    // Tried again a little later, on a database opened anew (the browser may have closed it).
    failed: function (error) {
      var state = stationStorage.state;
      if (stationStorage.db) stationStorage.db.close();
      stationStorage.db = null;
      if (!state.failing) {
        state.failing = true;
        err("station: cannot save the game's progress in the browser's storage (" + error +
            '); trying again');
        stationStorage.sign(true);
      }
      var waits = stationStorage.RETRY_MS;
      setTimeout(stationStorage.write, waits[Math.min(state.retries++, waits.length - 1)]);
    },
  },

  station_mount_storage__deps: ['$stationStorage'],
  station_mount_storage: function (dir, ready) {
    Module.stationStorage = stationStorage.state;
    stationStorage.mount(UTF8ToString(dir), ready);
  },

  station_save_storage__deps: ['$stationStorage'],
  station_save_storage: function () {
    stationStorage.save();
  },
});
