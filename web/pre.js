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
  function persist() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn("[Web] saved data could not be stored: " + error);
      else if (Module["onPersisted"]) Module["onPersisted"]();
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module["gravikPersist"] = persist;
})();
