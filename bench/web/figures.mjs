// Figures of the browser build, printed (never checked): what a phone downloads, how long the
// page takes to its menu, how fast a ride runs in the browser against the desktop build, and
// how long one drawn frame takes at three quality levels against the desktop under llvmpipe.
//
//   ZK_WEB_DRIVER=build/web-driver node bench/web/figures.mjs [--game build/web]
//       [--zembrik build/release/app/zembrik] [--runs N]
//
// (./scripts/web-test installs the driver into build/web-driver.)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { closeAllPages, commandOption, openPage, serveGame } from '../../tests/web/browser.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const option = (name, fallback) => commandOption(process.argv.slice(2), name, fallback);
const game = path.resolve(option('--game', path.join(root, 'build/web')));
const zembrik = path.resolve(option('--zembrik', path.join(root, 'build/release/app/zembrik')));
const runs = Number(option('--runs', '3'));
// --only size|open|ride|frame: one figure.
const only = option('--only', '');
const wanted = (name) => !only || only === name;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-web-bench-'));
const scripts = path.join(work, 'scripts');
fs.mkdirSync(scripts);
const level20 = '?scene=ZUV_bicycle_FullSuspension&set=Mode=1&set=Levels=20&seed=1';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// --- What a phone downloads: each file as served gzip-compressed (level 9) and with brotli ---
function downloadSize() {
  console.log('download (MB): file, as built, gzip -9, brotli');
  let raw = 0, gz = 0, br = 0;
  for (const name of fs.readdirSync(game).sort()) {
    const file = path.join(game, name);
    if (!fs.statSync(file).isFile()) continue;
    const data = fs.readFileSync(file);
    const g = zlib.gzipSync(data, { level: 9 }).length;
    const b = zlib.brotliCompressSync(data, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
    }).length;
    raw += data.length;
    gz += g;
    br += b;
    console.log(`  ${name.padEnd(20)} ${mb(data.length).padStart(8)} ${mb(g).padStart(8)} ${mb(b).padStart(8)}`);
  }
  console.log(`  ${'total'.padEnd(20)} ${mb(raw).padStart(8)} ${mb(gz).padStart(8)} ${mb(br).padStart(8)}`);
}

// Milliseconds from the navigation to the console line matching `pattern`.
async function timeToLine(page, url, pattern, ms) {
  const t0 = Date.now();
  const from = await page.goto(url);
  await page.waitFor(pattern, ms, from);
  return Date.now() - t0;
}

// The desktop game with a script, its stdout lines timed as they arrive.
function desktopRun(gameArgs, onLine) {
  return new Promise((resolve, reject) => {
    const data = fs.mkdtempSync(path.join(work, 'data-'));
    const child = spawn(zembrik, ['--data-dir', data, ...gameArgs], { stdio: ['ignore', 'pipe', 'pipe'] });
    let pending = '';
    const take = (d) => {
      pending += d.toString();
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const l of lines) onLine(l, Date.now());
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`zembrik exited ${code}`))));
  });
}

const stoppedLine = /stopped after (\d+) frames, ([\d.]+) game seconds/;

async function main() {
  if (wanted('size')) downloadSize();
  const server = await serveGame(game, scripts);
  try {
    // --- Opening the page to the menu's first frame, fresh storage each time, and what that
    // time is made of: the game's files arriving (the page's own clock, from the navigation),
    // the game's first line, the splash running, and the splash's own time up to the menu ---
    const opens = [], parts = [];
    for (let i = 0; i < (wanted('open') ? runs : 0); ++i) {
      const page = await openPage({});
      let firstLine = 0;
      page.client.Runtime.consoleAPICalled(() => {
        if (!firstLine) firstLine = Date.now();
      });
      const t0 = Date.now();
      const from = await page.goto(server.url);
      await page.waitFor(/scene 'splash' is running/, 120000, from);
      const splashAt = Date.now() - t0;
      await page.waitFor(/scene 'Menu' is running/, 120000, from);
      opens.push(Date.now() - t0);
      const files = await page.evaluate(`Object.fromEntries(performance.getEntriesByType('resource')
        .filter((e) => /zembrik\\.(js|wasm|data)$/.test(e.name))
        .map((e) => [e.name.split('/').pop(), Math.round(e.responseEnd)]))`);
      parts.push({ ...files, 'first line': firstLine - t0, 'splash running': splashAt,
        'the splash itself': opens.at(-1) - splashAt });
      await page.close();
    }
    if (opens.length) {
      console.log(`page open to the menu running, through the splash (ms, median of ${runs}): ${median(opens)} ` +
        `[${opens.join(', ')}]`);
      for (const name of Object.keys(parts[0])) {
        const xs = parts.map((p) => p[name]).filter((x) => x !== undefined);
        const what = /^zembrik/.test(name) ? `${name} arrived` : name;
        console.log(`  ${what} (ms, median): ${median(xs)} [${xs.join(', ')}]`);
      }
      // The splash fills its bar for seconds by design; these two show the browser's own part.
      const splash = [], menu = [];
      for (let i = 0; i < runs; ++i) {
        let page = await openPage({});
        splash.push(await timeToLine(page, server.url, /scene 'splash' is running/, 120000));
        await page.close();
        page = await openPage({});
        menu.push(await timeToLine(page, `${server.url}?scene=Menu`, /scene 'Menu' is running/, 120000));
        await page.close();
      }
      console.log(`page open to the splash running (ms, median): ${median(splash)} [${splash.join(', ')}]`);
      console.log(`page open to the menu running, asked for at once (?scene=Menu; ms, median): ${median(menu)} ` +
        `[${menu.join(', ')}]`);
    }
    if (wanted('ride')) await ride(server);
    if (wanted('frame')) await frames(server);
  } finally {
    await closeAllPages();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// Game seconds per wall second from the level's start to the end of the ride, so that neither
// side's start-up (the page's download and compile, the process's start) counts. The ride is
// short (about half a second in the browser): each side rides it --runs times and the means
// are compared. A fresh browser runs most of it on its first, quick compile of the game (it
// optimises the busiest functions on the side, as they prove busy); one that has the page in its
// cache from a visit before starts on the optimised code it kept: both are given.
async function ride(server) {
  const started = /scene 'ZUV_bicycle_FullSuspension' is running/;
  const outcomes = new Set();  // the autopilot's outcome lines, each side's once if they repeat
  const rideOn = async (page) => {
    const from = await page.goto(`${server.url}${level20}&autopilot&headless`);
    await page.waitFor(started, 120000, from);
    const t0 = Date.now();
    const m = await page.waitFor(stoppedLine, 900000, from);
    const r = { game: Number(m[2]), wall: (Date.now() - t0) / 1000 };
    outcomes.add(`browser ${(await page.waitFor(/^autopilot: .*/, 30000, from))[0]}`);
    return r;
  };
  const cold = [], warm = [], native = [];
  for (let i = 0; i < runs; ++i) {
    const page = await openPage({});
    cold.push(await rideOn(page));
    await page.close();
  }
  {
    const page = await openPage({});
    await rideOn(page);  // the visit before
    for (let i = 0; i < runs; ++i) warm.push(await rideOn(page));
    await page.close();
  }
  for (let i = 0; i < runs; ++i) {
    let nativeGame = 0, n0 = 0, n1 = 0;
    await desktopRun(['--headless', '--scene', 'ZUV_bicycle_FullSuspension', '--set', 'Mode=1', '--set', 'Levels=20',
      '--seed', '1', '--autopilot'], (l, t) => {
      if (started.test(l)) n0 = t;
      if (l.startsWith('autopilot: ')) outcomes.add(`desktop ${l}`);
      const s = l.match(stoppedLine);
      if (s) {
        nativeGame = Number(s[2]);
        n1 = t;
      }
    });
    native.push({ game: nativeGame, wall: Math.max(n1 - n0, 1) / 1000 });
  }
  const rate = (r) => r.game / r.wall;
  const mean = (rs) => rs.reduce((sum, r) => sum + rate(r), 0) / rs.length;
  const list = (rs) => `${mean(rs).toFixed(1)} [${rs.map((r) => rate(r).toFixed(0)).join(', ')}]`;
  console.log(`career level 20 by the autopilot, not drawn, game s per wall s (means of ${runs}, load ` +
    `${os.loadavg()[0].toFixed(1)}): desktop ${list(native)} (${native[0].game.toFixed(1)} game s)`);
  console.log(`  browser, fresh: ${list(cold)} (${cold[0].game.toFixed(1)} game s): ` +
    `${(mean(cold) / mean(native)).toFixed(2)} of native`);
  console.log(`  browser, a visit before: ${list(warm)}: ${(mean(warm) / mean(native)).toFixed(2)} of native`);
  for (const o of outcomes) console.log(`  ${o}`);
}

async function frames(server) {
  {
    // --- One drawn frame of career level 20 at 1280x720 and quality 0, 2, 4 ---
    const frames = 120;
    const timing = ['wait 2', 'echo frames-start', `wait-frames ${frames}`, 'echo frames-end', 'quit'];
    fs.writeFileSync(path.join(scripts, 'frames.zs'), timing.join('\n') + '\n');
    const script = path.join(work, 'frames.zs');
    fs.writeFileSync(script, timing.join('\n') + '\n');
    for (const quality of [0, 2, 4]) {
      const p = await openPage({ width: 1280, height: 720, frameRateLimit: false });
      const f = await p.goto(`${server.url}${level20}&quality=${quality}&script=frames.zs`);
      await p.waitFor(/^frames-start$/, 120000, f);
      const s0 = Date.now();
      await p.waitFor(/^frames-end$/, 300000, f);
      const webMs = (Date.now() - s0) / frames;
      await p.close();
      let start = 0, end = 0;
      await desktopRun(['--headless', '--size', '1280x720', '--quality', String(quality), '--scene',
        'ZUV_bicycle_FullSuspension', '--set', 'Mode=1', '--set', 'Levels=20', '--seed', '1', '--script', script,
        '--screenshot', path.join(work, `q${quality}.png`)], (l, t) => {
        if (l === 'frames-start') start = t;
        if (l === 'frames-end') end = t;
      });
      const nativeMs = (end - start) / frames;
      console.log(`one drawn frame, career level 20, 1280x720, quality ${quality}: browser ${webMs.toFixed(1)} ms, ` +
        `desktop under llvmpipe ${nativeMs.toFixed(1)} ms: ${(webMs / nativeMs).toFixed(2)} of native's time`);
    }
  }
}

await main();
