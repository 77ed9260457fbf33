// Runs inside the game's module before main. The data folder lives on IndexedDB (IDBFS): loaded
// before main starts and written back after every change, between frames, so that a change the
// game has shown is kept when the tab closes. A sync copies whole files in one transaction and
// only between frames, after the game's own write-and-rename is done: the stored profile is
// the old one or the new one, never a torn one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dataPath = "/data";
  // Until the load is done, the files written are the load's own: a save then would take the
  // half-loaded folder for the player's and delete from the storage every file not loaded yet.
  var storage = { ok: true, syncs: 0, failures: 0, dirty: false, busy: false, loaded: false };
  Module.storage = storage;

  function failed(what, error) {
    storage.failures++;
    if (storage.ok) {
      storage.ok = false;
      // Once: the game plays on in memory and keeps what it had.
      if (Module.onStorageFailed) Module.onStorageFailed(what + ": " + error);
    }
    console.log("storage: cannot " + what + ": " + error);
  }

  function sync() {
    if (!storage.loaded || storage.busy || !storage.dirty) return;
    storage.dirty = false;
    storage.busy = true;
    try {
      FS.syncfs(false, function (error) {
        storage.busy = false;
        if (error) failed("save", error);
        else storage.syncs++;
        if (storage.dirty) setTimeout(sync, 0);
      });
    } catch (error) {
      storage.busy = false;
      failed("save", error);
    }
  }

  function changed(path) {
    if (!storage.loaded) return;
    if (typeof path !== "string" || path.indexOf(dataPath + "/") !== 0) return;
    if (!storage.dirty) setTimeout(sync, 0);
    storage.dirty = true;
  }
  Module.flushStorage = function () {
    storage.dirty = true;
    sync();
  };

  // Every way the game changes a file there: the profile's write and rename, SQLite's writes,
  // removals of stale temp files and damaged ones kept aside.
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  }
  watch("write", function (stream) { return stream && stream.path; });
  watch("rename", function (from, to) { return to; });
  watch("unlink", function (path) { return path; });
  watch("truncate", function (path) { return typeof path === "string" ? path : ""; });
  watch("ftruncate", function (fd) { var s = FS.getStream(fd); return s && s.path; });

  FS.mkdir(dataPath);
  try {
    FS.mount(IDBFS, {}, dataPath);
  } catch (error) {
    failed("open the browser's storage", error);
    return;
  }
  addRunDependency("swarm-data");
  try {
    FS.syncfs(true, function (error) {
      if (error) failed("load", error);
      // A failed load saves nothing either: what is stored may still be the player's.
      storage.loaded = !error;
      removeRunDependency("swarm-data");
    });
  } catch (error) {
    failed("load", error);
    removeRunDependency("swarm-data");
  }
});
