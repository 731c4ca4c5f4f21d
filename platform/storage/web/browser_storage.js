// The player's folder in the browser's persistent storage (IndexedDB), for the page's build.
// Before the game starts, the home folder (which holds the player's data folder and the picture
// cache) is mounted from IndexedDB and filled from it; after that every write, rename or removal
// sends the folder back once the frame that made it has ended, so a reload, a closed tab or a
// restarted browser finds the last save. When the browser refuses the storage (a private
// window), the page says once that progress is not kept, and the game plays on in memory.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const home = "/home/web_user";
  let isSyncing = false;
  let isDirty = false;
  let isRefused = false;

  function refused(why) {
    if (isRefused) return;
    isRefused = true;
    console.warn("kestrune: the browser keeps no storage for this page:", why);
    if (Module.kestruneStorageRefused) Module.kestruneStorageRefused(String(why));
  }

  function writeBack() {
    if (isRefused) return;
    if (isSyncing) {
      isDirty = true;
      return;
    }
    isSyncing = true;
    isDirty = false;
    FS.syncfs(false, function (error) {
      isSyncing = false;
      Module.kestruneStorageWrites = (Module.kestruneStorageWrites || 0) + 1;
      if (error) refused(error);
      else if (isDirty) writeBack();
    });
  }

  let isQueued = false;
  function changed() {
    if (isQueued) return;
    isQueued = true;
    setTimeout(function () {
      isQueued = false;
      writeBack();
    }, 0);
  }
  // Called by the browser test (and the page when it goes) to write now; a promise of the end.
  Module.kestruneFlushStorage = function () {
    return new Promise(function (resolve) {
      const wait = function () {
        if (!isSyncing && !isQueued && !isDirty) resolve(!isRefused);
        else setTimeout(wait, 10);
      };
      writeBack();
      wait();
    });
  };

  try {
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
  } catch (error) {
    refused(error);
    return;
  }
  addRunDependency("kestrune-storage");
  FS.syncfs(true, function (error) {
    if (error) refused(error);
    for (const name of ["write", "rename", "unlink", "rmdir", "mkdir", "truncate", "ftruncate",
                        "symlink", "chmod", "utime"]) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        changed();
        return result;
      };
    }
    removeRunDependency("kestrune-storage");
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  addEventListener("pagehide", writeBack);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") writeBack();
  });
});
