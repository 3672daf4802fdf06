// The browser test of the web build (scripts/web --test). Debian's chromium, headless, with
// WebGL2 on SwiftShader, opens the page as a phone would (portrait, touch) and checks:
//   - the page with its data is at most 3 MB compressed;
//   - it loads with no console error and no uncaught exception, and draws its first frame;
//   - touches alone play the first level to a win (accept the privacy notice, hold a finger on
//     the menu, drag to the right lane, take the reward);
//   - after a reload the coins and the level reached are still there (IndexedDB);
// and saves screenshots of the menu, the gameplay and the win, and reports the first-frame
// time (target 2 s) and the frame times.
// Usage: node web/browser-test.mjs PAGE_DIR SCREENSHOT_DIR
import { chromium } from 'playwright-core';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { startServer } from './serve.mjs';

const [pageDir = 'build-web/page', shotDir = 'build-web/screenshots'] = process.argv.slice(2);
const MAX_PAGE_BYTES = 3 * 1024 * 1024;
const TARGET_FIRST_FRAME_MS = 2000;
// A phone held upright, in CSS pixels; 1.5 device pixels each gives the game's 540×960.
const VIEWPORT = { width: 360, height: 640 };
const SCALE = 1.5;
// Game seconds are real seconds, but a frame counts at most 0.1 s: where SwiftShader draws
// slower than 10 frames a second the first level's 30 seconds take longer.
const WIN_TIMEOUT_MS = 360000;
const STEP_TIMEOUT_MS = 30000;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function pageBytes(dir) {
  let raw = 0;
  let packed = 0;
  for (const name of readdirSync(dir)) {
    const data = readFileSync(join(dir, name));
    raw += data.length;
    packed += gzipSync(data, { level: 9 }).length;
  }
  return { raw, packed };
}

const MB = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';

const size = pageBytes(pageDir);
check(size.packed <= MAX_PAGE_BYTES,
      `page with its data: ${MB(size.packed)} compressed (gzip -9), ${MB(size.raw)} raw; limit ${MB(MAX_PAGE_BYTES)}`);

mkdirSync(shotDir, { recursive: true });
const server = await startServer(pageDir);
const url = `http://127.0.0.1:${server.address().port}/index.html?args=--events`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Root has no sandbox; WebGL2 without a GPU is SwiftShader, which chromium now asks for by name.
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
         '--ignore-gpu-blocklist'],
});

// Everything the page says, and the game's event lines (JSON objects on stdout).
const consoleErrors = [];
const consoleLines = [];
let events = [];
function watch(page) {
  page.on('console', (msg) => {
    const text = msg.text();
    consoleLines.push(`${msg.type()}: ${text}`);
    // The engine's log reaches the console through stderr, errors as "[error] ...".
    if (msg.type() === 'error' || text.startsWith('[error]')) consoleErrors.push(text);
    if (text.startsWith('{"')) {
      try {
        const e = JSON.parse(text);
        if (e.event) events.push(e);
      } catch {
        // a log line that only looks like JSON
      }
    }
  });
  page.on('pageerror', (err) => consoleErrors.push(`uncaught: ${err.message}`));
}

async function waitFor(what, predicate, timeout = STEP_TIMEOUT_MS) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = await predicate();
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

const event = (name, filter = () => true) => () => events.find((e) => e.event === name && filter(e));

let context;
try {
  context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: SCALE, isMobile: true,
                                       hasTouch: true });
  const page = await context.newPage();
  watch(page);
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  // A tap on the game's UI element of that name, where the game says its centre is.
  const tapPoint = (name) => page.evaluate((n) => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._coilrun_tap_point) return null;
    const buf = Module._malloc(8);
    const ok = Module.ccall('coilrun_tap_point', 'number', ['string', 'number'], [n, buf]);
    const xy = ok ? [HEAPF32[buf >> 2], HEAPF32[(buf >> 2) + 1]] : null;
    Module._free(buf);
    return xy;
  }, name);
  const canvasOrigin = async () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left, r.top];
  });
  const tap = async (name) => {
    const at = await waitFor(`the UI element ${name}`, () => tapPoint(name));
    const [ox, oy] = await canvasOrigin();
    await touch('touchStart', ox + at[0], oy + at[1]);
    await page.waitForTimeout(60);
    await touch('touchEnd');
  };
  const shot = async (name) => {
    const path = join(shotDir, `${name}.png`);
    await page.screenshot({ path });
    console.log(`     screenshot ${path}`);
  };

  // A first visit: an origin with nothing saved.
  await page.goto(url);
  const firstFrameMs = await waitFor('the first frame', () => page.evaluate(() =>
    typeof Module !== 'undefined' ? Module.coilrunFirstFrameMs : undefined));
  // Measured, not asserted: the suite runs on busy machines, where any time bound is flaky.
  console.log(`     first frame drawn ${Math.round(firstFrameMs)} ms after navigation ` +
              `(target ${TARGET_FIRST_FRAME_MS} ms${firstFrameMs > TARGET_FIRST_FRAME_MS ? ', OVER' : ''})`);
  const marks = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const res = Object.fromEntries(performance.getEntriesByType('resource')
      .map((r) => [r.name.split('/').pop(), Math.round(r.responseEnd)]));
    const m = Module.coilrunMarks;
    return `html ${Math.round(nav.responseEnd)} ms, index.wasm ${res['index.wasm']} ms, index.data ${res['index.data']} ms, ` +
           `main() ${Math.round(m.main)} ms, saves read ${Math.round(m.storage)} ms, shaders built ${Math.round(m.renderer)} ms, game built ${Math.round(m.game)} ms`;
  });
  console.log(`     start: ${marks}`);
  const webgl = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    return gl ? gl.getParameter(gl.VERSION) : null;
  });
  console.log(`     ${webgl}`);

  await tap('PrivacyAcceptButton');
  await waitFor('the main menu', event('state', (e) => e.name === 'MainMenuState'));
  await page.waitForTimeout(500);
  await shot('menu');

  // One finger: down on the menu's touch area starts the level; a drag right steers into the
  // lane that reaches the finish; the finger stays down to the end.
  const [ox, oy] = await canvasOrigin();
  const cx = ox + VIEWPORT.width / 2;
  const cy = oy + VIEWPORT.height * 0.73;
  await touch('touchStart', cx, cy);
  await waitFor('gameplay', event('state', (e) => e.name === 'GameplayState'));
  await page.evaluate(() => {
    Module.coilrunFrames = { count: 0, gameMs: 0, workMs: 0, maxWorkMs: 0 };
    const times = (window.coilrunFrameTimes = []);
    const tick = (t) => { times.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', cx + (VIEWPORT.width / 2) * i / 10, cy);
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(6000);
  await shot('gameplay');
  const won = await waitFor('the win', event('player_won'), WIN_TIMEOUT_MS);
  await touch('touchEnd');
  const frames = await page.evaluate(() => {
    const t = window.coilrunFrameTimes;
    const gaps = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
    const s = Module.coilrunFrames;
    return { frames: s.count, gameMs: s.gameMs / s.count, workMs: s.workMs / s.count, maxWorkMs: s.maxWorkMs,
             intervalMs: (t[t.length - 1] - t[0]) / gaps.length,
             p95IntervalMs: gaps[Math.floor(gaps.length * 0.95)] };
  });
  console.log(`     won with multiplier ${won.multiplier} at game time ${won.t} s`);
  console.log(`     frames during play: ${frames.frames}; a frame's game step ${frames.gameMs.toFixed(2)} ms, ` +
              `game step and drawing ${frames.workMs.toFixed(2)} ms ` +
              `(max ${frames.maxWorkMs.toFixed(1)} ms), frame interval ${frames.intervalMs.toFixed(2)} ms ` +
              `(${(1000 / frames.intervalMs).toFixed(1)} fps, 95th percentile ${frames.p95IntervalMs.toFixed(1)} ms)`);
  await page.waitForTimeout(2500);
  await shot('win');

  // The finish's chest pays coin by coin before the panel: the reward is a coins line after the
  // tap, and the balance to find after the reload is the last one.
  const beforeSkip = events.length;
  await tap('SkipButton');
  const reward = await waitFor('the reward', () => events.slice(beforeSkip).find((e) => e.event === 'coins'));
  await waitFor('the next level', event('level_loaded', (e) => e.index === 1));
  const coins = events.filter((e) => e.event === 'coins').pop();
  check(reward.delta > 0, `the reward paid: ${reward.delta} coins, balance ${coins.balance}`);
  // The reload must find what was committed: wait until IndexedDB has every flush.
  await waitFor('the saves to reach IndexedDB', () => page.evaluate(() => Module.coilrunStorage.pending() === 0));
  check(await page.evaluate(() => Module.coilrunStorage.failures) === 0, 'every save reached IndexedDB');

  // A reload: a new page, the same origin's IndexedDB.
  events = [];
  await page.reload();
  await waitFor('the main menu after the reload', event('state', (e) => e.name === 'MainMenuState'));
  const loaded = events.find((e) => e.event === 'level_loaded');
  check(loaded && loaded.index === 1, `after the reload the game opens on level index ${loaded && loaded.index} (the second level)`);
  const saved = await page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/save/player.json'))));
  check(saved.Coins === coins.balance, `after the reload the store holds ${saved.Coins} coins (${coins.balance} earned)`);
  check(saved.CurrenLevelIndex === 1, `after the reload the store holds level index ${saved.CurrenLevelIndex}`);
  const files = await page.evaluate(() => FS.readdir('/save').filter((n) => n !== '.' && n !== '..')
    .map((n) => `${n} ${FS.stat('/save/' + n).size} B`));
  console.log(`     saved folder after the reload: ${files.join(', ')}`);
  check(!files.some((f) => f.includes('.tmp-')), 'no half-written store is left in IndexedDB');
  check(!(await tapPoint('PrivacyAcceptButton')), 'the accepted privacy notice is not asked again');
  await page.waitForTimeout(500);
  await shot('menu-after-reload');

  // A hidden tab pauses game time.
  const paused = await page.evaluate(async () => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    await new Promise((ok) => setTimeout(ok, 100));
    return Module.ccall('coilrun_paused', 'number', [], []);
  });
  check(paused === 1, 'a hidden page pauses game time');
} catch (err) {
  check(false, err.message);
} finally {
  check(consoleErrors.length === 0,
        `no console errors${consoleErrors.length ? ':\n       ' + consoleErrors.join('\n       ') : ''}`);
  // Everything the pages said, for a look after a failure (and at the warnings).
  writeFileSync(join(shotDir, 'console.log'), consoleLines.join('\n') + '\n');
  if (context) await context.close();
  await browser.close();
  server.close();
}

if (failures.length) {
  console.log(`web test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('web test: passed');
