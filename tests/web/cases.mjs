// The browser cases. Each gets a context (the served game's address, a folder for the scripts
// it serves beside the game, a folder for what it leaves to look at) and throws on failure. A
// case opens its own Chromium, so its storage starts empty unless it hands a profile on.
import fs from 'node:fs';
import path from 'node:path';
import { canvasToPage, openPage } from './browser.mjs';
import { meanColourDifference, readPng } from './png.mjs';

const level = (n, extra = '') =>
  `?scene=ZUV_bicycle_FullSuspension&set=Mode=1&set=Levels=${n}&seed=1${extra}`;

// A phone held on its side: 915 x 412 CSS pixels at 2.625 device pixels each, the screen turned
// a quarter from its natural portrait.
const phone = { width: 915, height: 412, scale: 2.625, mobile: true, touch: true, angle: 90 };

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

function writeScript(ctx, name, lines) {
  fs.writeFileSync(path.join(ctx.scripts, name), lines.join('\n') + '\n');
  return name;
}

// A headless script that writes the keys PREFIX1 to PREFIXn (n = keys), each to its number and
// each said on the console as it is written ("wrote PREFIXk"), and one that prints them back.
function keyScripts(ctx, prefix, keys, { start, gap }) {
  const writer = [`wait-frames ${start}`];
  for (let k = 1; k <= keys; ++k) writer.push(`set ${prefix}${k} ${k}`, `echo wrote ${prefix}${k}`, `wait-frames ${gap}`);
  writer.push('echo writer-done', 'wait 1000');
  const reader = ['wait-frames 2'];
  for (let k = 1; k <= keys; ++k) reader.push(`print-store ${prefix}${k}`);
  reader.push('echo reader-done', 'wait 1000');
  const name = prefix.toLowerCase();
  return { write: writeScript(ctx, `${name}-writer.zs`, writer), read: writeScript(ctx, `${name}-reader.zs`, reader) };
}

// Page code: as each key's write is said, how many changes the save files had by then
// (window.zkWrites), so a key counts as saved once the storage reports that many kept.
const noteWritesInPage = `
        window.zkWrites = [];
        const log = console.log;
        console.log = function(line) {
          const m = typeof line === 'string' && line.match(/^wrote (\\S+)$/);
          if (m && window.zembrikStorage) window.zkWrites.push({ key: m[1], writes: zembrikStorage.writes });
          return log.apply(this, arguments);
        };
`;

// "PATH rect = [...]" lines of print-rect.
async function rect(page, objectPath, ms, from) {
  const escaped = objectPath.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const m = await page.waitFor(new RegExp(`^${escaped} rect = (.*)$`), ms, from);
  return JSON.parse(m[1]);
}

// The values print-field said of `what` ("PATH COMPONENT FIELD") since line `from`, in order.
function printed(page, from, what) {
  const [objectPath, type, name] = what.split(' ');
  const prefix = `${objectPath} ${type}.${name} = `;
  return page.lines.slice(from).filter((l) => l.startsWith(prefix)).map((l) => JSON.parse(l.slice(prefix.length)));
}

// Runs `body` on a fresh page; a failure carries the console's last lines with it.
async function withPage(options, body) {
  const page = await openPage(options);
  try {
    return await body(page);
  } catch (e) {
    const tail = page.lines.slice(-15).map((l) => `        | ${l}`).join('\n');
    e.message += tail ? `\n      the console's last lines:\n${tail}` : '';
    throw e;
  } finally {
    await page.close();
  }
}

// What an advising autopilot wishes ("autopilot advice: steer S pedal P brake B").
const advice = /^autopilot advice: steer (-?[\d.]+) pedal ([\d.]+) brake ([\d.]+)$/;

// A script line's word, quoted when it has spaces.
const word = (w) => (w.includes(' ') ? `"${w}"` : w);

// The script's part of a tap: once what was waited for has settled, where the button lies, and
// the word to tap it. Under a full-screen ad game time stands still: its waits count frames.
const tapLines = (objectPath, settle = 'wait 0.5') =>
  [settle, `print-rect ${word(objectPath)}`, `echo tap ${objectPath}`];

export const cases = [
  {
    name: 'fresh storage: splash, then menu',
    seconds: 90,
    run: (ctx) => withPage({}, async (page) => {
      await page.goto(ctx.url);
      await page.waitFor(/scene 'splash' is running/, 60000);
      await page.waitFor(/scene 'Menu' is running/, 60000);
    }),
  },
  {
    name: 'career level 1 by the autopilot, then the store after a reload',
    seconds: 420,
    run: async (ctx) => {
      const profile = fs.mkdtempSync(path.join(ctx.work, 'profile-'));
      let coins = 0;
      await withPage({ profile }, async (page) => {
        await page.goto(ctx.url + level(1, '&autopilot'));
        const m = await page.waitFor(/autopilot: level complete in [\d.]+ s, \d stars?, (\d+) coins/, 360000);
        coins = Number(m[1]);
        // Every change so far in the browser's storage before the page goes.
        expect(await page.evaluate('window.zembrikStorage.saved()') === true, 'the storage refused the saves');
      });
      const check = writeScript(ctx, 'after-level-1.zs',
        ['wait-frames 2', 'print-store UnlockLevels', 'print-store Cash', 'print-store Timer1', 'quit']);
      await withPage({ profile }, async (page) => {
        const from = await page.goto(`${ctx.url}?scene=Menu&script=${check}`);
        const unlocked = Number((await page.waitFor(/^UnlockLevels = (-?\d+)/, 60000, from))[1]);
        const cash = Number((await page.waitFor(/^Cash = (-?\d+)/, 60000, from))[1]);
        const stars = Number((await page.waitFor(/^Timer1 = (-?\d+)/, 60000, from))[1]);
        expect(unlocked === 2, `UnlockLevels reads ${unlocked} after the reload, not 2`);
        expect(cash === coins && cash >= 100, `Cash reads ${cash}; the level paid ${coins}`);
        expect(stars >= 1 && stars <= 3, `level 1's stars read ${stars}`);
      });
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  },
  {
    name: 'two fingers on the pedal and steering buttons move and turn the bike',
    seconds: 120,
    run: (ctx) => withPage(phone, async (page) => {
      const speed = 'Bikes/Trail/rigid_bike bicycle_code bikeSpeed';
      const steer = 'gameScenario controlHub Horizontal';
      const script = writeScript(ctx, 'touch.zs', [
        'wait 4.5',
        'print-rect Canvas/GamePlay/Race',
        'print-rect Canvas/GamePlay/Left',
        'print-rect Canvas/GamePlay/Right',
        'echo fingers-pedal',
        'wait 4',
        `print-field ${speed}`,
        'echo fingers-left',
        'wait 1.5',
        `print-field ${steer}`,
        `print-field ${speed}`,
        'echo fingers-right',
        'wait 1.5',
        `print-field ${steer}`,
        'echo fingers-done',
        'wait 100',
      ]);
      const from = await page.goto(ctx.url + level(3, `&set=Controls=0&script=${script}`));
      await page.waitFor(/^fingers-pedal$/, 90000, from);
      const place = async (button) => canvasToPage(page, await rect(page, `Canvas/GamePlay/${button}`, 1000, from));
      const pedal = { ...(await place('Race')), id: 1 };
      const left = { ...(await place('Left')), id: 2 };
      const right = { ...(await place('Right')), id: 13 };
      await page.fingers([pedal]);
      await page.waitFor(/^fingers-left$/, 30000, from);
      const pedalled = printed(page, from, speed);
      expect(pedalled[0] > 10, `${pedalled[0]} km/h after four seconds with a finger on the pedal`);
      await page.fingers([pedal, left]);
      await page.waitFor(/^fingers-right$/, 30000, from);
      const [leftSteer] = printed(page, from, steer);
      const [, steering] = printed(page, from, speed);
      expect(leftSteer < -0.5, `the steering reads ${leftSteer} with fingers on the pedal and the left arrow`);
      expect(steering > 8, `${steering} km/h while steering: the pedal finger was let go`);
      // The thumb leaves the left arrow and lands on the right one between the same two frames
      // (both in one task of the page's): the new finger must not take the number of the
      // lifted one, whose lift the game hears in that very frame.
      await page.touchesInOneTask([{ type: 'touchend', finger: left }, { type: 'touchstart', finger: right }], [pedal]);
      await page.waitFor(/^fingers-done$/, 30000, from);
      const [, rightSteer] = printed(page, from, steer);
      expect(rightSteer > 0.5, `the steering reads ${rightSteer} with a finger on the right arrow`);
      await page.touchesInOneTask([{ type: 'touchend', finger: right }], [pedal]);
      await page.fingers([]);
    }),
  },
  {
    // The game only prints and waits here: every press is a finger of the browser's, every turn
    // of the bars the phone's tilt. The advising autopilot says where the road goes.
    name: 'a new player on a phone: from the splash through the menu to career level 1 finished by touch and tilt',
    seconds: 300,
    run: (ctx) => withPage(phone, async (page) => {
      const adClose = 'Local Ads/FullScreen/Card/Close';
      const script = writeScript(ctx, 'touchplay.zs', [
        'wait-shown Canvas/Main true',
        // Steering by tilt, in the settings.
        ...tapLines('Canvas/Main/Column/Settings'),
        'wait-shown Canvas/Settings true',
        ...tapLines('Canvas/Settings/Card/Steering/Tilt'),
        ...tapLines('Canvas/Settings/Card/Close'),
        'wait-shown Canvas/Settings false',
        // The garage; a new player's first visit brings an interstitial, closed by its X.
        ...tapLines('Canvas/Main/Column/Play'),
        'wait-shown "Local Ads/FullScreen" true',
        ...tapLines(adClose, 'wait-frames 10'),
        'wait-shown "Local Ads/FullScreen" false',
        'wait-shown Canvas/Garage/Drive true',
        ...tapLines('Canvas/Garage/Drive'),
        'wait-shown Canvas/ModeChoice true',
        ...tapLines('Canvas/ModeChoice/Career'),
        'wait-shown Canvas/CareerLevels true',
        ...tapLines('Canvas/CareerLevels/Grid/Level1'),
        'wait-shown Canvas/GamePlay true',
        'wait 0.5',
        'print-rect Canvas/GamePlay/Race',
        'print-rect Canvas/GamePlay/Brake',
        'print-store Controls',
        'echo ride',
        // What the game steers by, four times a second for the first ten seconds of the ride.
        ...Array.from({ length: 40 }, () => ['print-field gameScenario controlHub Horizontal', 'wait 0.25']).flat(),
        // The finish brings an interstitial before the completion panel.
        'wait-shown "Local Ads/FullScreen" true',
        ...tapLines(adClose, 'wait-frames 10'),
        'wait-shown Canvas/Complete true',
        'expect-text Canvas/Complete/Card/Title "LEVEL COMPLETE"',
        'print-store UnlockLevels',
        'echo level complete',
        'wait-frames 1000000',
      ]);
      const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
      const started = Date.now();
      // Held upright on its side: straight on.
      await page.setOrientation(0, 0, -90);
      const from = await page.goto(`${ctx.url}?autopilot=advise&script=${script}`);
      const taps = [];
      let ride = null;  // the pedal's and the brake's places once the level runs
      let wish = null;
      let held = '';
      let beta = 0;
      const stats = { advice: 0, turns: 0, pedal: 0, brake: 0, shots: 0 };
      const steering = 'gameScenario controlHub.Horizontal = ';
      const samples = [];  // the game's steering, as heard
      const leans = [{ at: 0, lean: 0 }];  // the phone's, as set
      // Where the object was last said to lie before console line `before`, on the page.
      const placeOf = async (objectPath, before) => {
        const prefix = `${objectPath} rect = `;
        const line = page.lines.slice(from, before).reverse().find((l) => l.startsWith(prefix));
        expect(line, `no place printed for ${objectPath}`);
        return canvasToPage(page, JSON.parse(line.slice(prefix.length)));
      };
      const tap = async (objectPath, at) => {
        const p = await placeOf(objectPath, at);
        await page.fingers([{ ...p, id: 1 }]);
        await sleep(80);
        await page.fingers([]);
        taps.push(objectPath);
      };
      let next = from;
      let complete = false;
      while (!complete) {
        expect(page.errors.length === 0, `console error: ${page.errors[0]}`);
        expect(Date.now() - started < 280000, `not through after ${taps.length} taps (${taps.join(', ')})`);
        while (next < page.lines.length) {
          const at = next++;
          const line = page.lines[at];
          let m;
          if ((m = line.match(/^tap (.+)$/))) {
            await tap(m[1], at);
          } else if (line === 'ride') {
            const pedal = { ...(await placeOf('Canvas/GamePlay/Race', at)), id: 2 };
            const brake = { ...(await placeOf('Canvas/GamePlay/Brake', at)), id: 3 };
            ride = { pedal, brake, at: Date.now() };
          } else if (ride && line.startsWith(steering)) {
            samples.push({ at: Date.now(), value: Number(line.slice(steering.length)) });
          } else if (ride && (m = line.match(advice))) {
            wish = { steer: Number(m[1]), pedal: Number(m[2]), brake: Number(m[3]) };
            ++stats.advice;
          } else if (line === 'level complete') {
            complete = true;
          }
        }
        if (ride && wish && !complete) {
          // The bars follow the phone's tilt: "Horizontal" reads the sine of its lean.
          const want = (Math.asin(Math.max(-0.97, Math.min(0.97, wish.steer))) * 180) / Math.PI;
          if (Math.abs(want - beta) > 0.5) {
            beta = want;
            ++stats.turns;
            await page.setOrientation(0, beta, -90);
            leans.push({ at: Date.now(), lean: Math.sin((beta * Math.PI) / 180) });
          }
          const fingers = wish.brake > 0.2 ? [ride.brake] : wish.pedal > 0.5 ? [ride.pedal] : [];
          const now = fingers.map((f) => f.id).join();
          if (now !== held) {
            if (fingers.length) ++stats[fingers[0] === ride.brake ? 'brake' : 'pedal'];
            held = now;
            await page.fingers(fingers);
          }
          const riding = Date.now() - ride.at;
          if (stats.shots < 2 && riding > [6000, 14000][stats.shots]) {
            await page.screenshot(path.join(ctx.out, `browser-touch-and-tilt-${++stats.shots}.png`));
          }
        }
        await sleep(15);
      }
      await page.fingers([]);
      // The bars turned by the tilt alone: each steering the game read is a lean the phone was
      // given shortly before (its frames and the console take their time), and it did turn.
      const followed = samples.filter((s) => {
        const before = leans.filter((l) => l.at <= s.at);
        const recent = before.filter((l, i) => l.at >= s.at - 2000 || i === before.length - 1 ||
          before[i + 1].at >= s.at - 2000);
        return recent.some((l) => Math.abs(l.lean - s.value) < 0.02);
      });
      const most = Math.max(...samples.map((s) => Math.abs(s.value)));
      expect(samples.length >= 30, `the game's steering was printed ${samples.length} times, not 40`);
      expect(followed.length >= 0.9 * samples.length,
        `${samples.length - followed.length} of ${samples.length} readings of the steering were no lean the phone had been given`);
      expect(most > 0.05, `the steering never went past ${most}: the tilt did not turn the bars`);
      const rideSeconds = (Date.now() - ride.at) / 1000;
      const stored = (key) => Number(page.lines.slice(from).find((l) => l.startsWith(`${key} = `))?.split(' = ')[1]);
      expect(stored('Controls') === 1, `the level was ridden with Controls ${stored('Controls')}, not the tilt scheme`);
      expect(stored('UnlockLevels') === 2, `UnlockLevels reads ${stored('UnlockLevels')} after level 1, not 2`);
      expect(stats.pedal > 0 && stats.turns > 10, `the ride took ${stats.pedal} presses of the pedal and ${stats.turns} tilts`);
      expect(await page.evaluate('window.zembrikStorage.saved()') === true, 'the storage refused the saves');
      ctx.figure(`touch and tilt: ${taps.length} taps through the menu and its ad, level 1 ridden in ` +
        `${rideSeconds.toFixed(0)} s of wall time on ${stats.advice} advice lines, ${stats.pedal} presses of the pedal and ` +
        `${stats.brake} of the brake, ${stats.turns} tilts (the steering followed them in ${followed.length} ` +
        `of ${samples.length} readings, up to ${most.toFixed(2)}); ${((Date.now() - started) / 1000).toFixed(0)} s in all`);
    }),
  },
  {
    name: 'the device orientation steers in the tilt scheme',
    seconds: 120,
    run: (ctx) => withPage(phone, async (page) => {
      const script = writeScript(ctx, 'tilt.zs', [
        'wait 4.5',
        'print-rect Canvas/GamePlay/Race',
        'echo tilt-right',
        'wait 1.5',
        'print-field gameScenario controlHub Horizontal',
        'echo tilt-left',
        'wait 1.5',
        'print-field gameScenario controlHub Horizontal',
        'print-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed',
        'echo tilt-done',
        'wait 100',
      ]);
      // Upright on its side: straight on.
      await page.setOrientation(0, 0, -90);
      const from = await page.goto(ctx.url + level(3, `&set=Controls=1&script=${script}`));
      await page.waitFor(/^tilt-right$/, 90000, from);
      const race = await canvasToPage(page, await rect(page, 'Canvas/GamePlay/Race', 1000, from));
      await page.fingers([{ ...race, id: 1 }]);
      await page.setOrientation(0, 25, -90);  // the right side 25 degrees down
      await page.waitFor(/^tilt-left$/, 30000, from);
      await page.setOrientation(0, -25, -90);
      await page.waitFor(/^tilt-done$/, 30000, from);
      const steer = printed(page, from, 'gameScenario controlHub Horizontal');
      const lean = Math.sin((25 * Math.PI) / 180);
      expect(Math.abs(steer[0] - lean) < 0.05, `leaning right reads ${steer[0]}, not ${lean.toFixed(3)}`);
      expect(Math.abs(steer[1] + lean) < 0.05, `leaning left reads ${steer[1]}, not ${(-lean).toFixed(3)}`);
      await page.fingers([]);
    }),
  },
  {
    name: 'the first tap: full screen and the sound; the browser back and Escape are the Back key',
    seconds: 120,
    run: (ctx) => withPage(phone, async (page) => {
      const script = writeScript(ctx, 'back.zs', [
        'wait 1',
        'expect-shown Canvas/Exit false',
        'echo tap-now',
        'wait 2',
        'echo back-now',
        'wait 2',
        'expect-shown Canvas/Exit true',
        'echo back-opened',
        'wait 2',
        'expect-shown Canvas/Exit false',
        'echo escape-closed',
        'wait 100',
      ]);
      const from = await page.goto(`${ctx.url}?scene=Menu&script=${script}`);
      await page.waitFor(/^tap-now$/, 90000, from);
      const before = await page.evaluate('!!document.fullscreenElement');
      expect(!before, 'the page is in full screen before any tap');
      // A corner of the menu where no button lies.
      await page.fingers([{ x: 3, y: 3, id: 1 }]);
      await page.fingers([]);
      await page.waitFor(/^back-now$/, 30000, from);
      expect(await page.evaluate('!!document.fullscreenElement'), 'the first tap did not make the page full screen');
      const audio = await page.evaluate('window.zembrikInput ? window.zembrikInput.audioStates() : null');
      expect(Array.isArray(audio), 'the page has no zembrikInput');
      expect(audio.length > 0 && audio.every((a) => a === 'running'), `the sound after the first tap: ${audio}`);
      await page.evaluate('history.back()');
      await page.waitFor(/^back-opened$/, 30000, from);
      // Escape is the Back key too: it closes the confirmation again.
      await page.key('keyDown', 'Escape', 'Escape', 27);
      await page.key('keyUp', 'Escape', 'Escape', 27);
      await page.waitFor(/^escape-closed$/, 30000, from);
    }),
  },
  {
    name: 'portrait shows the card to turn the phone',
    seconds: 90,
    run: (ctx) => withPage({ ...phone, width: 412, height: 915, angle: 0 }, async (page) => {
      const script = writeScript(ctx, 'portrait.zs',
        // Under the card game time stands still: the script waits in frames.
        ['wait-frames 30', 'expect-shown "Turn Card/Shade/Card" true', 'echo card-shown', 'wait-frames 100000']);
      const from = await page.goto(`${ctx.url}?scene=Menu&script=${script}`);
      await page.waitFor(/^card-shown$/, 60000, from);
      await new Promise((r) => setTimeout(r, 500));
      await page.screenshot(path.join(ctx.out, 'browser-portrait.png'));
      // The card is drawn: most of the picture is its shade, and its yellow card is there.
      const shot = readPng(path.join(ctx.out, 'browser-portrait.png'));
      let yellow = 0;
      for (let i = 0; i < shot.width * shot.height; ++i) {
        const [r, g, b] = shot.pixels.subarray(i * shot.channels, i * shot.channels + 3);
        if (r > 200 && g > 150 && g < 230 && b < 90) ++yellow;
      }
      const share = yellow / (shot.width * shot.height);
      expect(share > 0.2, `the card's yellow covers ${(share * 100).toFixed(1)} % of the portrait screen`);
      expect(page.errors.length === 0, `console: ${page.errors[0]}`);
    }),
  },
  {
    name: '30 reloads at random moments of a script that writes keys',
    seconds: 900,
    run: async (ctx) => {
      const keys = 40;
      const { write, read } = keyScripts(ctx, 'Reload', keys, { start: 5, gap: 2 });
      const noteWrites = `(() => {
${noteWritesInPage}
      })();`;
      const savedKeys = `window.zkWrites && window.zembrikStorage && zembrikStorage.mode === 'browser'
        ? zkWrites.filter((w) => zembrikStorage.savedWrites >= w.writes).map((w) => w.key) : []`;
      let seed = 12345;
      const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
      await withPage({}, async (page) => {
        await page.client.Page.addScriptToEvaluateOnNewDocument({ source: noteWrites });
        let everSaved = 0;
        for (let round = 1; round <= 30; ++round) {
          let from = await page.goto(`${ctx.url}?scene=Menu&script=${write}`);
          await page.waitFor(/^wrote Reload1$/, 60000, from);
          // Somewhere among the writer's keys, or after its last.
          await new Promise((r) => setTimeout(r, Math.floor(random() * 1500)));
          const saved = await page.evaluate(savedKeys);
          everSaved = Math.max(everSaved, saved.length);
          from = await page.goto(`${ctx.url}?scene=Menu&script=${read}`);
          await page.waitFor(/^reader-done$/, 60000, from);
          const values = new Map(page.lines.slice(from).map((l) => l.match(/^(Reload\d+) = (\d+)/))
            .filter(Boolean).map((m) => [m[1], Number(m[2])]));
          for (const key of saved) {
            expect(values.get(key) === Number(key.slice(6)), `round ${round}: ${key} was saved, and reads ${values.get(key)}`);
          }
          for (const line of page.lines.slice(from)) {
            expect(!/corrupt|foreign|integrity|cannot be read/i.test(line), `round ${round}: ${line}`);
          }
        }
        ctx.figure(`saves under reloads: up to ${everSaved} of ${keys} keys saved when a reload came`);
        expect(everSaved > 0, 'no write was ever reported saved before a reload');
      });
    },
  },
  {
    // SQLite folds its journal into the database file every thousand pages or so. A copy of the
    // files that straddles that moment must not keep the old database beside the new journal:
    // here the browser's storage is slow to answer (another transaction holds it again and
    // again), so a copy spans many frames of a headless writer, and the page dies right after
    // the first copy that arrived once the database file had changed. The reload must find every key that was
    // reported saved, in a store that passes its check.
    name: 'a copy across a checkpoint of the journal, then a reload',
    seconds: 300,
    run: async (ctx) => {
      const keys = 1500;
      const { write, read } = keyScripts(ctx, 'Fold', keys, { start: 2, gap: 1 });
      // Only the writer's page: a storage kept busy, and cut off after the copy that follows a
      // change of the database file.
      const slowThenCut = `(() => {
        if (!location.search.includes('script=${write}')) return;
${noteWritesInPage}
        const open = IDBDatabase.prototype.transaction;
        let busy = false, lastDb, cut = false, gameWriting = 0;
        const dbTime = () => {
          try { return Module.FS.stat('/save/progress.db').mtime.getTime(); } catch (e) { return undefined; }
        };
        IDBDatabase.prototype.transaction = function(stores, mode) {
          const tx = open.apply(this, arguments);
          if (mode !== 'readwrite' || busy) return tx;
          // After the cut nothing more arrives: each later copy fails before it commits.
          if (cut) {
            queueMicrotask(() => tx.abort());
            return tx;
          }
          ++gameWriting;
          tx.addEventListener('abort', () => --gameWriting);
          tx.addEventListener('complete', () => {
            --gameWriting;
            // The store's file is made before the writer starts: only a change after its
            // first key counts.
            const now = dbTime();
            if (window.zkWrites.length > 0 && lastDb !== undefined && now !== lastDb && !cut) {
              cut = true;
              setTimeout(() => { window.zkCut = { savedWrites: zembrikStorage.savedWrites }; }, 0);
            }
            lastDb = now;
          });
          return tx;
        };
        // Another user of the storage holds it for a while, again and again: a copy that asks for
        // the stored files then waits, while the writer goes on. Once the copy's writes are on
        // their way it lets them pass, as a storage busy between the game's writes does.
        const occupy = () => {
          const db = typeof Module !== 'undefined' && Module.IDBFS && Module.IDBFS.dbs['/save'];
          if (cut) return;
          if (!db) return setTimeout(occupy, 5);
          if (gameWriting) return setTimeout(occupy, 1);
          busy = true;
          const tx = db.transaction(['FILE_DATA'], 'readwrite');
          busy = false;
          // A record the file system never lists (it has no time stamp).
          const store = tx.objectStore('FILE_DATA');
          store.put({ busy: true }, 'zk-busy');
          const until = performance.now() + 300;
          const hold = () => {
            if (performance.now() < until) store.get('zk-busy').onsuccess = hold;
          };
          hold();
          tx.oncomplete = tx.onabort = () => setTimeout(occupy, 20);
        };
        occupy();
      })();`;
      // A copy straddles the checkpoint in about one round in four: a dozen rounds, each on
      // fresh storage.
      const rounds = 12;
      const kept = [];
      for (let round = 1; round <= rounds; ++round) {
        await withPage({}, async (page) => {
          await page.client.Page.addScriptToEvaluateOnNewDocument({ source: slowThenCut });
          let from = await page.goto(`${ctx.url}?scene=Menu&headless&script=${write}`);
          await page.waitFor(/^wrote Fold1$/, 60000, from);
          const deadline = Date.now() + 60000;
          let cut = null;
          while (!cut && Date.now() < deadline) {
            await new Promise((r) => setTimeout(r, 100));
            cut = await page.evaluate('window.zkCut || null');
          }
          expect(cut, `round ${round}: the database file never changed while the writer ran: no checkpoint`);
          const saved = await page.evaluate(`zkWrites.filter((w) => ${cut.savedWrites} >= w.writes).map((w) => w.key)`);
          expect(saved.length > 0, `round ${round}: no key was reported saved before the cut`);
          from = await page.goto(`${ctx.url}?scene=Menu&script=${read}`);
          await page.waitFor(/^reader-done$/, 120000, from);
          const values = new Map(page.lines.slice(from).map((l) => l.match(/^(Fold\d+) = (-?\d+)/))
            .filter(Boolean).map((m) => [m[1], Number(m[2])]));
          for (const line of page.lines.slice(from)) {
            expect(!/corrupt|foreign|integrity|cannot be read/i.test(line), `round ${round}, after the reload: ${line}`);
          }
          const lost = saved.filter((key) => values.get(key) !== Number(key.slice(4)));
          expect(lost.length === 0, `round ${round}: ${lost.length} of ${saved.length} saved keys lost, ` +
            `${lost[0]} first (it reads ${values.get(lost[0])})`);
          kept.push(saved.length);
        });
      }
      ctx.figure(`copies across a checkpoint: ${kept.join(', ')} of ${keys} keys saved when the page died, all kept`);
    },
  },
  {
    name: 'career level 1 at 1280x720 against the desktop',
    seconds: 180,
    run: (ctx) => withPage({ width: 1280, height: 720 }, async (page) => {
      const script = writeScript(ctx, 'shot.zs', ['wait 1.5', 'timescale 0', 'echo shot-ready', 'wait-frames 100000']);
      // The same graphics quality on both sides (each would otherwise pick its own), and exact
      // 1/60 s frames as the desktop's headless run takes.
      const from = await page.goto(ctx.url + level(1, `&quality=2&fixed-frames&script=${script}`));
      await page.waitFor(/^shot-ready$/, 90000, from);
      await new Promise((r) => setTimeout(r, 500));
      const browser = path.join(ctx.out, 'browser-level1.png');
      await page.screenshot(browser);
      if (!ctx.desktopShot) return;
      const desktop = await ctx.desktopShot(['--scene', 'ZUV_bicycle_FullSuspension', '--set', 'Mode=1',
        '--set', 'Levels=1', '--seed', '1', '--quality', '2', '--size', '1280x720'], ['wait 1.5', 'timescale 0', 'wait-frames 2'],
      path.join(ctx.out, 'desktop-level1.png'));
      const diff = meanColourDifference(readPng(browser), readPng(desktop));
      ctx.figure(`career level 1, browser against desktop: mean colour difference ${diff.toFixed(2)} of 255`);
      expect(diff < 2, `the browser's frame differs from the desktop's by ${diff.toFixed(2)} of 255 on average`);
    }),
  },
];
