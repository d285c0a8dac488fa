// Runs inside the game's module before main: the data folder (/data) lives on the browser's
// lasting storage. It is read back before the game starts, and the game asks for it to be written
// out after every save (Module.gravikPersist), so a reload continues where the player left off.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("gravik-data");
  FS.syncfs(true, function (error) {
    if (error) console.warn("[Web] saved data could not be read back: " + error);
    removeRunDependency("gravik-data");
  });
});

(function () {
  // One write-out at a time; saves that come in while one runs are merged into the next.
  var running = false;
  var again = false;
  var told = false;
  // The storage can go while the page is open (the player clears the site's data, the browser
  // evicts it): the open database connection then fails every write. It is dropped and opened
  // afresh, which writes the whole data folder again; only when that fails too is the player told.
  function write(retried) {
    FS.syncfs(false, function (error) {
      if (error && !retried) {
        console.warn("[Web] saved data could not be stored (" + error + "); opening the storage again");
        for (var name in IDBFS.dbs) {
          try {
            IDBFS.dbs[name].close();
          } catch (e) {}
          delete IDBFS.dbs[name];
        }
        write(true);
        return;
      }
      running = false;
      if (error) {
        console.warn("[Web] saved data could not be stored: " + error);
        if (!told && Module["gravikNotice"]) {
          told = true;
          Module["gravikNotice"]("Your progress cannot be kept: this browser does not let the game store it.");
        }
      } else {
        if (retried) console.log("[Web] the storage was opened again and the data folder stored");
        if (Module["onPersisted"]) Module["onPersisted"]();
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }
  function persist() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    write(false);
  }
  Module["gravikPersist"] = persist;
})();
