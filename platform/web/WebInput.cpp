#include "platform/web/WebInput.h"

#include <emscripten.h>

#include <memory>

#include "platform/input/DeviceOrientation.h"
#include "platform/input/Input.h"

// The page's side: listeners that keep what they heard in Module.zkInput until the game's next
// frame reads it. Every promise the browser may refuse (full screen, the landscape lock, the
// orientation permission, an audio context's start) is caught: a refusal is no error.
// clang-format off
EM_JS(void, zk_web_input_start, (), {
    if (Module['zkInput']) return;
    var s = Module['zkInput'] = {backs: 0, beta: 0, gamma: 0, oriented: false, gestured: false,
                                 tapped: false};
    // Seen from the page too, for tests and for a look from the browser's console.
    window['zembrikInput'] = s;
    var quiet = function(p) { if (p && p.catch) p.catch(function() {}); };
    window.addEventListener('deviceorientation', function(e) {
        if (typeof e.beta !== 'number' || typeof e.gamma !== 'number') return;
        s.beta = e.beta;
        s.gamma = e.gamma;
        s.oriented = true;
    });
    window.addEventListener('popstate', function() {
        s.backs++;
        history.pushState({zembrik: true}, "");
    });
    var resumeAudio = function() {
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx && c.audioCtx.state === 'suspended') quiet(c.audioCtx.resume());
        }
    };
    s.audioStates = function() {
        var states = [];
        if (typeof AL === 'undefined' || !AL.contexts) return states;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (c && c.audioCtx) states.push(c.audioCtx.state);
        }
        return states;
    };
    var gesture = function(e) {
        resumeAudio();
        if (!s.gestured) {
            s.gestured = true;
            history.pushState({zembrik: true}, "");
        }
        if (e.type !== 'touchend' || s.tapped) return;
        s.tapped = true;
        if (typeof DeviceOrientationEvent !== 'undefined' &&
            DeviceOrientationEvent.requestPermission) {
            quiet(DeviceOrientationEvent.requestPermission());
        }
        var root = document.documentElement;
        if (document.fullscreenElement || !root.requestFullscreen) return;
        var asked = root.requestFullscreen({navigationUI: 'hide'});
        if (asked && asked.then) {
            asked.then(function() {
                if (screen.orientation && screen.orientation.lock)
                    quiet(screen.orientation.lock('landscape'));
            }, function() {});
        }
    };
    ['touchend', 'mousedown', 'pointerup', 'keydown'].forEach(function(type) {
        document.addEventListener(type, gesture, true);
    });
});

EM_JS(int, zk_web_input_take_backs, (), {
    var s = Module['zkInput'];
    if (!s) return 0;
    var n = s.backs;
    s.backs = 0;
    return n;
});

// The latest orientation into *beta and *gamma, and the screen's angle; -1 before any reading.
EM_JS(int, zk_web_input_orientation, (float* beta, float* gamma), {
    var s = Module['zkInput'];
    if (!s || !s.oriented) return -1;
    HEAPF32[beta >> 2] = s.beta;
    HEAPF32[gamma >> 2] = s.gamma;
    var a = 0;
    if (screen.orientation && typeof screen.orientation.angle === 'number') {
        a = screen.orientation.angle;
    } else if (typeof window.orientation === 'number') {
        a = window.orientation;
    }
    return ((a % 360) + 360) % 360;
});
// clang-format on

namespace zk::web {

WebInput::WebInput() {
    zk_web_input_start();
}

void WebInput::pollInput() {
    Input& input = Input::of(engine());
    // Pressed and let go before the frame that reads it: a press of one frame.
    if (zk_web_input_take_backs() > 0) {
        input.setKey(Key::Escape, true);
        input.setKey(Key::Escape, false);
    }
    float beta = 0, gamma = 0;
    int angle = zk_web_input_orientation(&beta, &gamma);
    if (angle >= 0) input.setSensorAcceleration(gravityFromOrientation(beta, gamma, angle));
}

void installWebInput(Engine& engine) {
    if (engine.system<WebInput>()) return;
    engine.addSystem(std::make_shared<WebInput>());
}

}  // namespace zk::web
