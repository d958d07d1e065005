// The page's file system: the assets and fonts are preloaded (nimbrel.data); the saved state lives
// under /persist, a folder backed by the browser's IndexedDB, read before main starts and copied
// back after every frame that committed something (BrowserLoop calls Module.syncStorage). A browser
// that refuses storage (private mode, storage off, a sandboxed frame) leaves /persist in memory for
// this visit. Module.storageState tells the game (BrowserLoop shows the save notice): 0 the storage
// keeps the saved state, 1 there is none for this page, 2 the last copy was refused.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['XDG_DATA_HOME'] = '/persist';
  ENV['NIMBREL_ASSETS'] = '/assets';
  FS.mkdir('/persist');
  var off = function (why) {
    Module['storageOff'] = true;
    Module['storageState'] = 1;
    console.warn('nimbrel: no browser storage (' + why + '); progress lasts until the page is closed');
  };
  if (typeof indexedDB === 'undefined') {
    off('no IndexedDB'); // IDBFS would abort the run
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/persist');
  } catch (e) {
    off(e);
    return;
  }
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) off(err);
    removeRunDependency('persist');
  });
});

(function () {
  var busy = false, again = false;
  // Copies /persist to IndexedDB; a request made while a copy runs starts another one after it.
  Module['syncStorage'] = function (done) {
    if (Module['storageOff']) {
      if (done) done();
      return;
    }
    if (done) (Module['syncWaiters'] = Module['syncWaiters'] || []).push(done);
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('nimbrel: saving to browser storage failed: ' + err);
      Module['storageState'] = err ? 2 : 0;
      if (again) {
        again = false;
        Module['syncStorage']();
        return;
      }
      var waiters = Module['syncWaiters'] || [];
      Module['syncWaiters'] = [];
      waiters.forEach(function (f) { f(); });
    });
  };
})();

// Sound starts with the player's first gesture. SDL resumes its audio context on the first
// keydown, mousedown and touchstart only, once each; a finger's touchstart carries no user
// activation (browsers grant it when the finger lifts), so on a phone that try was refused and
// spent, and the game stayed silent. These listeners try on every gesture until the context runs.
(function () {
  if (typeof document === 'undefined') return; // node: no page, no sound
  var gestures = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  function stop() {
    gestures.forEach(function (g) { document.removeEventListener(g, resume, true); });
  }
  function resume() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return; // the sound device is not open yet
    if (ctx.state === 'running') return stop();
    ctx.resume().then(function () { if (ctx.state === 'running') stop(); }, function () {});
  }
  gestures.forEach(function (g) { document.addEventListener(g, resume, true); });
})();
