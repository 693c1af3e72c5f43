// Headless Chromium driven through its DevTools protocol, and the web game served to it.
//
// serveGame() serves the browser build (and a folder of scripts beside it) on 127.0.0.1 with
// the headers the build needs; openPage() starts a fresh Chromium (its own profile folder, so
// its storage starts empty unless a profile is handed over) on a page of the given size and
// collects the console: any error there, an uncaught exception or a failed load fails the case.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

// The driver's packages are installed from the lockfile beside this file into a folder of the
// build (scripts/web-test-setup), not into the checkout.
// A folder given by ZK_WEB_DRIVER may be relative to where the script was started.
const modules = path.resolve(process.env.ZK_WEB_DRIVER || path.join(import.meta.dirname, '../../build/web-driver'));
const CDP = createRequire(path.join(modules, 'package.json'))('chrome-remote-interface');

export const chromiumPath = process.env.ZK_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.zs': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// The value after `name` among a script's command-line `args`, or `fallback`.
export function commandOption(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

// Serves `gameDir` at / and `extraDir` (scripts the cases write) beside it. Resolves to
// { url, close() }.
export function serveGame(gameDir, extraDir) {
  const roots = [gameDir, extraDir].filter(Boolean).map((d) => path.resolve(d));
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    if (name === '/favicon.ico') {
      res.writeHead(204);
      res.end();
      return;
    }
    for (const root of roots) {
      const file = path.join(root, path.normalize(name));
      if (!file.startsWith(root + path.sep)) continue;
      if (!fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
        // The game's files do not change during a run: reloads take them from the cache, as a
        // phone's browser would. The page and the scripts are read afresh each time.
        'Cache-Control': /\.(html|zs)$/.test(file) ? 'no-store' : 'max-age=3600',
      });
      fs.createReadStream(file).pipe(res);
      return;
    }
    res.writeHead(404);
    res.end('not found');
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

function startChromium(profile, extra = []) {
  const args = [
    '--headless=new',
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--enable-webgl',
    '--ignore-gpu-blocklist',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--mute-audio',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    ...extra,
    'about:blank',
  ];
  // As root (a container) Chromium's own sandbox cannot start.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  // Its own process group, so that closing it ends its helper processes too.
  const child = spawn(chromiumPath, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  return new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error(`chromium did not start: ${said}`)), 30000);
    child.on('error', (e) => {
      clearTimeout(timer);
      reject(e);
    });
    child.stderr.on('data', (d) => {
      said += d.toString();
      const m = said.match(/DevTools listening on ws:\/\/[^:]+:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        resolve({ child, port: Number(m[1]) });
      }
    });
  });
}

function consoleText(args) {
  return args
    .map((a) => (a.value !== undefined ? String(a.value) : a.description || a.unserializableValue || ''))
    .join(' ');
}

// A page in a fresh Chromium. `size`: { width, height } in CSS pixels, `scale` its device pixel
// ratio, `mobile` and `touch` as a phone, `angle` the screen's orientation angle. `profile`: a
// profile folder to reuse (its storage kept), else a new one removed at close(). Without
// `frameRateLimit` animation frames come as fast as they are drawn (for timing frames).
export async function openPage({ width = 1280, height = 720, scale = 1, mobile = false, touch = false,
  angle = 0, profile, frameRateLimit = true } = {}) {
  const ownProfile = !profile;
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'zk-chromium-'));
  const extra = frameRateLimit ? [] : ['--disable-frame-rate-limit', '--disable-gpu-vsync'];
  const { child, port } = await startChromium(dir, extra);
  const target = await CDP.New({ host: '127.0.0.1', port, url: 'about:blank' });
  const client = await CDP({ host: '127.0.0.1', port, target });
  const page = new Page(client, child, dir, ownProfile);
  const { Runtime, Log, Page: P, Emulation } = client;
  Runtime.consoleAPICalled((e) => page.heard(e.type, consoleText(e.args)));
  Runtime.exceptionThrown((e) => {
    const d = e.exceptionDetails;
    page.heard('error', `uncaught: ${d.exception ? d.exception.description : d.text}`);
  });
  Log.entryAdded(({ entry }) => {
    // Chromium's note that a touch came without waiting for the page (its main thread was busy
    // drawing) and so could not be cancelled: the canvas's touch-action keeps the browser from
    // scrolling or zooming anyway, and the game still hears the touch.
    const uncancelable = entry.source === 'intervention' &&
      /^Ignored attempt to cancel a touch\w+ event with cancelable=false/.test(entry.text);
    if (entry.level === 'error') {
      page.heard(uncancelable ? 'warning' : 'error', `${entry.source}: ${entry.text} ${entry.url || ''}`);
    }
  });
  await Promise.all([Runtime.enable(), Log.enable(), P.enable()]);
  const orientation = {
    type: angle === 90 || angle === 270 ? (angle === 90 ? 'landscapePrimary' : 'landscapeSecondary')
      : width >= height ? 'landscapePrimary' : 'portraitPrimary',
    angle,
  };
  await Emulation.setDeviceMetricsOverride({
    width, height, deviceScaleFactor: scale, mobile, screenOrientation: orientation,
  });
  if (touch) await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  return page;
}

// Pages not closed yet: a case that ran out of time leaves its page behind, closed here.
const openPages = new Set();
export async function closeAllPages() {
  await Promise.all([...openPages].map((p) => p.close()));
}

export class Page {
  constructor(client, child, profile, ownProfile) {
    this.client = client;
    this.child = child;
    this.profile = profile;
    this.ownProfile = ownProfile;
    this.lines = [];    // every console line, in order
    this.errors = [];   // the ones that fail the case
    this.waiters = [];
    openPages.add(this);
  }

  heard(type, text) {
    this.lines.push(text);
    if (type === 'error' || type === 'assert') this.errors.push(text);
    for (const w of [...this.waiters]) w();
  }

  // Waits until a console line (heard since line `from`) matches `pattern`; resolves to the
  // match. Rejects after `ms` milliseconds, or at once when an error is heard meanwhile.
  waitFor(pattern, ms, from = 0) {
    return new Promise((resolve, reject) => {
      const check = () => {
        if (this.errors.length) {
          done();
          reject(new Error(`console error: ${this.errors[0]}`));
          return;
        }
        for (let i = from; i < this.lines.length; ++i) {
          const m = this.lines[i].match(pattern);
          if (m) {
            done();
            resolve(m);
            return;
          }
        }
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`no console line matched ${pattern} within ${ms} ms`));
      }, ms);
      const done = () => {
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== check);
      };
      this.waiters.push(check);
      check();
    });
  }

  async goto(url) {
    const from = this.lines.length;
    await this.client.Page.navigate({ url });
    return from;
  }

  async reload() {
    const from = this.lines.length;
    await this.client.Page.reload({ ignoreCache: true });
    return from;
  }

  async evaluate(expression) {
    const r = await this.client.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`evaluate ${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  // The fingers on the screen from now on, in CSS pixels: [{ x, y, id }]. Against the fingers
  // before, a new id goes down and a moved one slides, in one event of the browser's. The
  // protocol lifts no single finger, only all at once: when one is missing, all lift and the
  // ones given go down again (see touchesInOneTask for a lift among held fingers). [] lifts all.
  async fingers(points) {
    const was = this.touching || [];
    this.touching = points.map((p) => p.id);
    const touchPoints = points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 }));
    const lifted = was.some((id) => !this.touching.includes(id));
    if (lifted || !points.length) {
      if (was.length) await this.client.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
      if (points.length) await this.client.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints });
      return;
    }
    await this.client.Input.dispatchTouchEvent({ type: was.length ? 'touchMove' : 'touchStart', touchPoints });
  }

  // Fingers lifted and put down inside the page in one task, so that the game hears them all
  // between the same two frames: the DevTools protocol's touches lift no finger but all at
  // once. `steps`: [{ type: 'touchstart' | 'touchend', finger: { x, y, id } }] in order; `held`:
  // the fingers that stay on the screen meanwhile (they keep the protocol's numbers, which the
  // page sees as the touches' identifiers).
  touchesInOneTask(steps, held = []) {
    return this.evaluate(`((steps, held) => {
      const c = document.querySelector('canvas');
      const touch = (f) => new Touch({ identifier: f.id, target: c, clientX: f.x, clientY: f.y,
        pageX: f.x, pageY: f.y, screenX: f.x, screenY: f.y, radiusX: 4, radiusY: 4, force: 1 });
      let down = held.map(touch);
      for (const s of steps) {
        const t = touch(s.finger);
        down = s.type === 'touchstart' ? [...down, t] : down.filter((d) => d.identifier !== t.identifier);
        c.dispatchEvent(new TouchEvent(s.type, { touches: down, targetTouches: down, changedTouches: [t],
          bubbles: true, cancelable: true }));
      }
    })(${JSON.stringify(steps)}, ${JSON.stringify(held)})`);
  }

  key(type, key, code, keyCode) {
    return this.client.Input.dispatchKeyEvent({ type, key, code, windowsVirtualKeyCode: keyCode });
  }

  setOrientation(alpha, beta, gamma) {
    return this.client.send('DeviceOrientation.setDeviceOrientationOverride', { alpha, beta, gamma });
  }

  async screenshot(file) {
    const { data } = await this.client.Page.captureScreenshot({ format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close() {
    if (!openPages.delete(this)) return;
    try {
      await this.client.close();
    } catch {
      // the browser may be gone already
    }
    const exited = new Promise((r) => (this.child.exitCode !== null ? r() : this.child.once('exit', r)));
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch {
      this.child.kill('SIGKILL');
    }
    await exited;
    if (this.ownProfile) fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// Game pixels (from a print-rect line) to the page's CSS pixels, through the canvas's place.
export async function canvasToPage(page, rect) {
  const c = await page.evaluate(`(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height };
  })()`);
  const sx = c.width / c.w, sy = c.height / c.h;
  return { x: c.left + (rect[0] + rect[2] / 2) * sx, y: c.top + (rect[1] + rect[3] / 2) * sy };
}
