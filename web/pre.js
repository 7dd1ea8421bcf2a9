// Runs before the game's main: the save folder lives in IndexedDB, read back before the
// game starts and copied there after each change and when the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/skyhop');
  FS.mount(IDBFS, {}, '/skyhop');
  addRunDependency('skyhop-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('skyhop: the saves could not be read from the browser database', err);
    removeRunDependency('skyhop-saves');
  });
});

// One copy to the database at a time; a request during one runs again when it ends.
(function () {
  var running = false;
  var again = false;
  Module.skySavesSynced = 0;
  Module.skySyncSaves = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('skyhop: the saves could not be written to the browser database', err);
      running = false;
      Module.skySavesSynced++;
      if (again) {
        again = false;
        Module.skySyncSaves();
      }
    });
  };
  Module.skySyncPending = function () { return running || again; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.skySyncSaves();
  });
  window.addEventListener('pagehide', function () { Module.skySyncSaves(); });
})();

// The hooks a test (or a curious player's console) reads the game through.
Module.skyDump = function (label) {
  return JSON.parse(Module.ccall('sky_dump', 'string', ['string'], [label || '']));
};
Module.skyCommand = function (lines) {
  return JSON.parse(Module.ccall('sky_command', 'string', ['string'], [lines]));
};
Module.skyUiRect = function (path) {
  return JSON.parse(Module.ccall('sky_ui_rect', 'string', ['string'], [path]));
};
