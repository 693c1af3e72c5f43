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
  dirty: {},       // paths written since the last copy began

  changed: function(path) {
    this.writes++;
    if (path) this.dirty[path] = true;
  },

  // Called by the frame loop between frames, when no transaction of the store is open: SQLite's
  // files are at rest and together hold every commit. They are read at once, here, and what
  // differs from the stored copy goes to the browser's storage in one transaction, so the
  // storage holds either the files of this moment or those of the copy before, never the
  // database of one moment beside the journal of another.
  tick: function() {
    if (this.mode !== 'browser' || this.copying || this.savedWrites === this.writes) return;
    var upTo = this.writes;
    var dirty = this.dirty;
    this.dirty = {};
    var now, changes;
    try {
      var read = this.readFiles(dirty);
      now = read.files;
      changes = read.changes;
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
      // What this copy carried is to go with the next.
      Object.keys(dirty).forEach(function(path) { self.dirty[path] = true; });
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

  // The stored folder as it is now, each path with its entry as the storage keeps it (the
  // toolchain's layout: time stamp, mode, and a file's bytes, copied), and what the storage
  // needs to hold it: the entries that differ from the stored copy, and the paths that are gone
  // (entry null). A file is read again only when it was written since (`dirty`), or its time,
  // size or mode moved; the others keep the stored copy's entry.
  readFiles: function(dirty) {
    var stored = this.stored;
    var files = {};
    var changes = [];
    var walk = function(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        var old = stored[path];
        if (FS.isDir(stat.mode)) {
          files[path] = old && old.mode === stat.mode && !old.contents ? old
                                                                       : {timestamp: stat.mtime, mode: stat.mode};
          if (files[path] !== old) changes.push({path: path, entry: files[path]});
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          var same = old && old.contents && !dirty[path] && old.mode === stat.mode &&
                     old.timestamp.getTime() === stat.mtime.getTime() &&
                     old.contents.length === stat.size;
          if (same) {
            files[path] = old;
          } else {
            files[path] = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
            changes.push({path: path, entry: files[path]});
          }
        }
      });
    };
    walk('/save');
    Object.keys(stored).forEach(function(path) {
      if (!(path in files)) changes.push({path: path, entry: null});
    });
    return {files: files, changes: changes};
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
    // A path, or a file's node (a truncate through its descriptor), as a full path.
    var full = function(p) {
      if (p && typeof p === 'object') {
        try {
          return FS.getPath(p);
        } catch (e) {
          return null;
        }
      }
      if (typeof p !== 'string') return null;
      return p.charAt(0) === '/' ? p : FS.cwd().replace(/\/$/, '') + '/' + p;
    };
    var stored = function(p) { return p !== null && (p === '/save' || p.indexOf('/save/') === 0); };
    ['write', 'unlink', 'rename', 'truncate', 'mknod', 'rmdir', 'symlink'].forEach(function(name) {
      var original = FS[name];
      FS[name] = function(first, second) {
        var target = full(name === 'write' ? (first && first.path) : first);
        var other = name === 'rename' || name === 'symlink' ? full(second) : null;
        if (stored(target)) self.changed(target);
        if (stored(other)) self.changed(other);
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
        zembrikStorage.stored = zembrikStorage.readFiles({}).files;
      } catch (e) {
        zembrikStorage.stored = {};
      }
      zembrikStorage.watch();
    }
    removeRunDependency('zembrik-storage');
  });
});
