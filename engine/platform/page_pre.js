// Linked into the page with --pre-js: what the engine asks of the page in JavaScript
// (engine/platform/page.cpp calls these).
Module['quilloPage'] = {
  // Emscripten's OpenAL resumes its contexts on the first keydown, mousedown or touchstart only,
  // and a touchstart is not a gesture a browser starts sound on; a tap ends with one that is.
  // So every pointer-down resumes what is still suspended, and until sound runs the page's own
  // gesture events do too.
  resumeAudio: function() {
    var resume = function() {
      if (typeof AL === 'undefined' || !AL.contexts) return true;
      var running = true;
      for (var id in AL.contexts) {
        var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ac && ac.state === 'suspended') {
          ac.resume();
          running = false;
        }
      }
      return running;
    };
    var page = Module['quilloPage'];
    if (resume() || page.listening) return;
    page.listening = true;
    var events = ['pointerup', 'touchend', 'mousedown', 'keydown'];
    var listener = function() {
      if (!resume()) return;
      events.forEach(function(e) { document.removeEventListener(e, listener, true); });
      page.listening = false;
    };
    events.forEach(function(e) { document.addEventListener(e, listener, true); });
  },

  // Writes the saved files through to IndexedDB, one write at a time: a save while one is going
  // asks for one more after it.
  syncFiles: function() {
    if (typeof FS === 'undefined' || typeof IDBFS === 'undefined') return;
    var sync = Module['quilloPage'].sync;
    var go = function() {
      sync.busy = true;
      FS.syncfs(false, function(err) {
        sync.busy = false;
        if (err && !sync.failed) console.error('quillo: progress not written to the browser storage: ' + err);
        if (!err && sync.failed) console.log('quillo: progress written to the browser storage again');
        sync.failed = !!err;
        if (sync.again) {
          sync.again = false;
          go();
        }
      });
    };
    if (sync.busy) {
      sync.again = true;
    } else {
      go();
    }
  },
  sync: {busy: false, again: false, failed: false},
  listening: false
};
