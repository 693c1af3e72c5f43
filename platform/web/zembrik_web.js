// The game's calls into the page (platform/web/WebHost.cpp).
mergeInto(LibraryManager.library, {
  // The game's frame loop gives the browser its turn here: the next animation frame after a
  // drawn frame, else the event loop's next turn. A drawing game also wakes when the tab is
  // hidden or shown, for one frame that hears of it (the app's pause), and sleeps while the tab
  // stays hidden: no frames, no busy loop, as a phone's app in the background.
  zk_web_next_frame__deps: ['$Asyncify'],
  zk_web_next_frame: function(drawn) {
    // Between frames no transaction of the store is open: the files can go to storage.
    if (typeof zembrikStorage !== 'undefined') zembrikStorage.tick();
    return Asyncify.handleSleep(function(wakeUp) {
      if (!drawn) {
        setTimeout(wakeUp, 0);
        return;
      }
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        document.removeEventListener('visibilitychange', wake);
        wakeUp();
      }
      document.addEventListener('visibilitychange', wake);
      if (!document.hidden) requestAnimationFrame(wake);
    });
  },
  // The game has ended: its last writes (the store closing) go to storage without a frame.
  zk_web_game_ended: function() {
    if (typeof zembrikStorage !== 'undefined') zembrikStorage.tick();
  },
  zk_web_query: function() {
    return allocateUTF8(typeof location !== 'undefined' ? location.search : '');
  },
  zk_web_online: function() {
    return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
  },
  zk_web_open_url: function(url) {
    // With 'noopener' the browser returns null even when it opened the tab: open, then cut.
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (e) {}
    return 1;
  },
  zk_web_has_keyboard: function() {
    return (typeof matchMedia !== 'undefined' && matchMedia('(pointer: fine)').matches) ? 1 : 0;
  },
  zk_web_device_memory_mb: function() {
    var gb = typeof navigator !== 'undefined' ? navigator.deviceMemory : undefined;
    return gb ? Math.round(gb * 1024) : 0;
  },
  // The renderer string of a throwaway WebGL 2 context: the unmasked one where the browser
  // gives it, else the plain one.
  zk_web_gpu_renderer: function() {
    var name = '';
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      if (gl) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        name = gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '';
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) {
    }
    return allocateUTF8(String(name));
  },
});
