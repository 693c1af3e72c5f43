// The player's files in the browser's storage: /save is the toolchain's IndexedDB file system,
// read in before the game starts and written back between frames, whenever something in the
// page's files changed. A write counts as saved once a copy that began after it has reached
// the browser's storage: `zembrikStorage.saved()` resolves then. Storage refused (a private
// window, no quota): the game runs on in memory, with a notice on the page.
var zembrikStorage = {
  mode: 'memory',  // 'browser' once the stored files were read; 'memory' without storage
  writes: 0,       // changes to the page's files so far
  savedWrites: 0,  // changes known to be in the browser's storage
  copying: false,
  failures: 0,     // copies that failed since the last that arrived
  waiters: [],

  changed: function() { this.writes++; },

  // Called by the frame loop between frames, when no transaction of the store is open.
  tick: function() {
    if (this.mode !== 'browser' || this.copying || this.savedWrites === this.writes) return;
    var upTo = this.writes;
    var self = this;
    this.copying = true;
    FS.syncfs(false, function(error) {
      self.copying = false;
      if (error) {
        // A file the copy had listed may be gone by the time it is read (the store closing,
        // a journal removed): that copy is void, the next one takes the files as they are. A
        // full quota, or failures one after another, end the saving.
        self.failures++;
        var full = error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error)));
        if (full || self.failures >= 5) {
          self.refuse('the browser refused to keep the saves (' + error + ')');
        } else {
          setTimeout(function() { self.tick(); }, 50);
        }
        return;
      }
      self.failures = 0;
      self.savedWrites = upTo;
      self.waiters = self.waiters.filter(function(w) {
        if (w.upTo > upTo) return true;
        w.resolve(true);
        return false;
      });
      // What changed meanwhile goes next, frames or not (the game may have ended).
      self.tick();
    });
  },

  // A promise of every change made so far reaching the browser's storage (true), or of the
  // storage being refused (false).
  saved: function() {
    if (this.mode !== 'browser') return Promise.resolve(false);
    if (this.savedWrites >= this.writes && !this.copying) return Promise.resolve(true);
    var self = this;
    return new Promise(function(resolve) { self.waiters.push({upTo: self.writes, resolve: resolve}); });
  },

  refuse: function(why) {
    console.warn('storage: ' + why + '; the game goes on without saving');
    this.mode = 'memory';
    this.waiters.forEach(function(w) { w.resolve(false); });
    this.waiters = [];
    var text = 'Progress is not being saved in this browser window: it lasts until the page closes.';
    if (typeof document !== 'undefined') {
      var n = document.getElementById('notice');
      if (n) {
        n.textContent = text;
        n.style.display = 'block';
      }
    }
  },

  // Every change to the page's files passes through these. Only the stored folder's count:
  // the console's output is written through the same calls, and a line printed after the
  // game's last copy would otherwise leave a change that is never saved.
  watch: function() {
    var self = this;
    var stored = function(p) {
      if (typeof p !== 'string') return false;
      return p.charAt(0) !== '/' || p === '/save' || p.indexOf('/save/') === 0;
    };
    ['write', 'unlink', 'rename', 'truncate', 'mknod', 'rmdir', 'symlink'].forEach(function(name) {
      var original = FS[name];
      FS[name] = function(first, second) {
        var target = name === 'write' ? (first && first.path) : first;
        if (stored(target) || ((name === 'rename' || name === 'symlink') && stored(second))) {
          self.changed();
        }
        return original.apply(this, arguments);
      };
    });
  },
};
if (typeof window !== 'undefined') {
  window.zembrikStorage = zembrikStorage;
  // Leaving the page or hiding it: what is not yet stored starts on its way (the browser may
  // still end the page before it arrives; only saved() tells).
  window.addEventListener('pagehide', function() { zembrikStorage.tick(); });
  document.addEventListener('visibilitychange', function() { zembrikStorage.tick(); });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    zembrikStorage.refuse('no storage (' + e + ')');
    return;
  }
  addRunDependency('zembrik-storage');
  FS.syncfs(true, function(error) {
    if (error) {
      try { FS.unmount('/save'); } catch (e) {}
      zembrikStorage.refuse('the browser refused its storage (' + error + ')');
    } else {
      zembrikStorage.mode = 'browser';
      zembrikStorage.watch();
    }
    removeRunDependency('zembrik-storage');
  });
});
