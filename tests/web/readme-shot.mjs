// The README's picture of the game in a phone's browser: career level 1 in headless Chromium at
// a phone's size held on its side, ridden for a few seconds by a finger on the pedal button,
// then held still and captured.
//
//   ZK_WEB_DRIVER=build/web-driver node tests/web/readme-shot.mjs [--game build/web] [--out FILE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { canvasToPage, closeAllPages, commandOption, openPage, serveGame } from './browser.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const option = (name, fallback) => commandOption(process.argv.slice(2), name, fallback);
const game = path.resolve(option('--game', path.join(root, 'build/web')));
const out = path.resolve(option('--out', path.join(root, 'docs/browser.png')));

const scripts = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-web-shot-'));
fs.writeFileSync(path.join(scripts, 'readme.zs'), [
  'wait 4.5', 'print-rect Canvas/GamePlay/Race', 'echo pedal', 'wait 3.5', 'timescale 0', 'echo shoot',
  'wait-frames 100000', ''].join('\n'));
const server = await serveGame(game, scripts);
try {
  const page = await openPage({ width: 915, height: 412, scale: 1.25, mobile: true, touch: true, angle: 90 });
  const from = await page.goto(`${server.url}?scene=ZUV_bicycle_FullSuspension&set=Mode=1&set=Levels=1` +
    '&set=Controls=0&seed=1&script=readme.zs');
  await page.waitFor(/^pedal$/, 120000, from);
  const rect = JSON.parse((await page.waitFor(/^Canvas\/GamePlay\/Race rect = (.*)$/, 1000, from))[1]);
  await page.fingers([{ ...(await canvasToPage(page, rect)), id: 1 }]);
  await page.waitFor(/^shoot$/, 60000, from);
  await new Promise((r) => setTimeout(r, 500));
  fs.mkdirSync(path.dirname(out), { recursive: true });
  await page.screenshot(out);
  console.log(`wrote ${path.relative(process.cwd(), out)}`);
} finally {
  await closeAllPages();
  await server.close();
  fs.rmSync(scripts, { recursive: true, force: true });
}
