// Linked into the page with --pre-js (and -lidbfs.js): the saved progress's folder is the
// browser's IndexedDB, read back before main() starts so the store opens what the last visit
// saved. The store writes it through after every save (engine/platform/page.cpp). The folder is
// the store's default one under Emscripten's HOME.
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/home/web_user/.local/share/quillo';
  if (typeof IDBFS === 'undefined') {
    console.warn('quillo: no IndexedDB file system in this build; progress lasts this visit only');
    return;
  }
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('quillo-saved-progress');
  FS.syncfs(true, function(err) {
    // Without the browser's storage (private mode, refused) the game still plays; the store
    // finds no file and starts afresh, as on a new machine.
    if (err) console.warn('quillo: saved progress not read from the browser storage: ' + err);
    removeRunDependency('quillo-saved-progress');
  });
});
