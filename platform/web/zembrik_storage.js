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
  stored: {},      // what the browser's storage holds: path -> entry, as readFiles gives

  changed: function() { this.writes++; },

  // Called by the frame loop between frames, when no transaction of the store is open: SQLite's
  // files are at rest and together hold every commit. They are read at once, here, and what
  // differs from the stored copy goes to the browser's storage in one transaction, so the
  // storage holds either the files of this moment or those of the copy before, never the
  // database of one moment beside the journal of another.
  tick: function() {
    if (this.mode !== 'browser' || this.copying || this.savedWrites === this.writes) return;
    var upTo = this.writes;
    var now, changes;
    try {
      now = this.readFiles();
      changes = this.changesFrom(now);
    } catch (e) {
      this.refuse('the saves could not be read (' + e + ')');
      return;
    }
    if (!changes.length) {
      this.arrived(upTo, now);
      return;
    }
    var self = this;
    this.copying = true;
    var failed = function(error) {
      self.copying = false;
      // A full quota, or failures one after another, end the saving; otherwise the next copy
      // takes the files as they are then.
      self.failures++;
      var full = error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error)));
      if (full || self.failures >= 5) {
        self.refuse('the browser refused to keep the saves (' + error + ')');
      } else {
        setTimeout(function() { self.tick(); }, 50);
      }
    };
    IDBFS.getDB('/save', function(error, db) {
      if (error) return failed(error);
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        changes.forEach(function(c) {
          if (c.entry) store.put(c.entry, c.path);
          else store.delete(c.path);
        });
      } catch (e) {
        return failed(e);
      }
      transaction.oncomplete = function() {
        self.copying = false;
        self.failures = 0;
        self.arrived(upTo, now);
        // What changed meanwhile goes next, frames or not (the game may have ended).
        self.tick();
      };
      transaction.onabort = function() { failed(transaction.error || 'the copy was aborted'); };
    });
  },

  // The stored folder as it is now: each path with its entry as the storage keeps it (the
  // toolchain's layout: time stamp, mode, and a file's bytes, copied).
  readFiles: function() {
    var files = {};
    var walk = function(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          files[path] = {timestamp: stat.mtime, mode: stat.mode};
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          files[path] = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
        }
      });
    };
    walk('/save');
    return files;
  },

  // What the storage needs to hold `files`: the entries that differ from the stored copy, and
  // the paths that are gone (entry null).
  changesFrom: function(files) {
    var stored = this.stored;
    var changes = [];
    Object.keys(files).forEach(function(path) {
      if (!sameEntry(files[path], stored[path])) changes.push({path: path, entry: files[path]});
    });
    Object.keys(stored).forEach(function(path) {
      if (!(path in files)) changes.push({path: path, entry: null});
    });
    return changes;

    function sameEntry(a, b) {
      if (!b || a.mode !== b.mode || !a.contents !== !b.contents) return false;
      if (!a.contents) return true;
      if (a.contents.length !== b.contents.length) return false;
      for (var i = 0; i < a.contents.length; ++i) {
        if (a.contents[i] !== b.contents[i]) return false;
      }
      return true;
    }
  },

  // The files of the moment the changes up to `upTo` were read have reached the storage.
  arrived: function(upTo, files) {
    this.stored = files;
    this.savedWrites = upTo;
    this.waiters = this.waiters.filter(function(w) {
      if (w.upTo > upTo) return true;
      w.resolve(true);
      return false;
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
      // The files just read are what the storage holds.
      try {
        zembrikStorage.stored = zembrikStorage.readFiles();
      } catch (e) {
        zembrikStorage.stored = {};
      }
      zembrikStorage.watch();
    }
    removeRunDependency('zembrik-storage');
  });
});
