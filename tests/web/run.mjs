// Runs the browser cases against the web build in headless Chromium.
//
//   node tests/web/run.mjs [--game build/web] [--only TEXT] [--out DIR] [--zembrik PATH]
//
// Each case is bounded in time; the browser's console is collected and any error there fails
// the case. --zembrik names the desktop game, for the screenshot the browser's is compared
// with. Exit code 0 when every case passed.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { closeAllPages, commandOption, serveGame } from './browser.mjs';
import { cases } from './cases.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const option = (name, fallback) => commandOption(process.argv.slice(2), name, fallback);
const game = path.resolve(option('--game', path.join(root, 'build/web')));
const only = option('--only', '');
const out = path.resolve(option('--out', path.join(root, 'build/web-tests')));
const zembrik = option('--zembrik', '');

if (!fs.existsSync(path.join(game, 'index.html'))) {
  console.error(`browser tests: no web build in ${game} (./scripts/web builds it)`);
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-web-tests-'));
const scripts = path.join(work, 'scripts');
fs.mkdirSync(scripts);
const server = await serveGame(game, scripts);

// The desktop game's frame after the same script, for comparisons.
function desktopShot(gameArgs, scriptLines, file) {
  const script = path.join(work, 'desktop.zs');
  fs.writeFileSync(script, scriptLines.join('\n') + '\n');
  const data = fs.mkdtempSync(path.join(work, 'data-'));
  const r = spawnSync(zembrik, ['--headless', '--data-dir', data, ...gameArgs, '--script', script,
    '--screenshot', file], { encoding: 'utf8', timeout: 120000 });
  if (r.status !== 0) throw new Error(`the desktop game failed (${r.status}): ${r.stderr}`);
  return file;
}

const figures = [];
let failed = 0;
for (const c of cases) {
  if (only && !c.name.includes(only)) continue;
  const ctx = {
    url: server.url,
    scripts,
    work,
    out,
    desktopShot: zembrik ? desktopShot : null,
    figure: (text) => figures.push(text),
  };
  const started = Date.now();
  let timer;
  try {
    await Promise.race([
      c.run(ctx),
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`took longer than ${c.seconds} s`)), c.seconds * 1000);
      }),
    ]);
    console.log(`PASS  ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e.message}`);
  } finally {
    clearTimeout(timer);
    await closeAllPages();
  }
}
for (const f of figures) console.log(`      ${f}`);
await server.close();
fs.rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
console.log(failed ? `browser tests: ${failed} failed` : 'browser tests: all passed');
process.exit(failed ? 1 : 0);
