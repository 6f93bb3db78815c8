// The page in Debian's headless Chromium, served from build/web on 127.0.0.1 only: it starts
// with no console error; on an emulated phone the aiming bot plays level 1 from a first run and
// the progress survives a reload; the menu is shot in each language.
//
//   node --test tests/web/            (scripts/test runs it after scripts/build web)
//   TARNFELL_PAGE=DIR                 the page's folder (default build/web)
//   TARNFELL_SHOTS=DIR                where the menu screenshots go (default build/web-shots)
//   CHROMIUM=PATH                     the browser (default: chromium on PATH)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { servePage } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(root, process.env.TARNFELL_PAGE ?? 'build/web');
const shotsDir = path.resolve(root, process.env.TARNFELL_SHOTS ?? 'build/web-shots');
// Every wait is bounded by events the page reports, not by the clock; this only ends a hung run.
const hung = 10 * 60 * 1000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('chromium not found on PATH (scripts/install-deps web installs it); or set CHROMIUM');
}

let server, address;
const profiles = [];

before(async () => {
  for (const file of ['index.html', 'tarnfell.js', 'tarnfell.wasm', 'tarnfell.data'])
    assert.ok(fs.existsSync(path.join(pageDir, file)), `${file} is missing: run scripts/build web`);
  ({ server, address } = await servePage(pageDir));
  fs.mkdirSync(shotsDir, { recursive: true });
});

after(() => {
  server?.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

// A browser with its own empty profile; phone: 390×844 at three device pixels per CSS pixel,
// with touch.
async function openBrowser({ phone }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnfell-chromium-'));
  profiles.push(profile);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Chromium refuses to start as root inside its sandbox; a user keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...(phone
      ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
      : { viewport: { width: 540, height: 960 } }),
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const log = { lines: [], errors: [] };
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  return { context, page, log };
}

// Navigates and waits until the program has drawn `frames` frames (or, for a command, returned).
async function visit(page, log, query, { frames = 0 } = {}) {
  log.lines.length = 0;
  await page.goto(`${address}/${query}`);
  if (frames) await untilFrame(page, frames);
  return page.evaluate(() => ({ ...Module.tarnfellTimes }));
}

// Waits until the page has drawn `frame` frames in all; fails at once when the program stops.
async function untilFrame(page, frame) {
  await page.waitForFunction((n) => Module.tarnfellAborted || Module.tarnfellTimes.frames >= n,
    frame, { timeout: hung, polling: 50 });
  const aborted = await page.evaluate(() => Module.tarnfellAborted);
  assert.equal(aborted, undefined, `the program stopped: ${aborted}`);
}

// Runs one command in the page (its output comes as console lines) and returns its lines once
// it has returned and its writes have reached the browser's storage.
async function command(page, log, args, query = `?args=${encodeURIComponent(args)}`) {
  log.lines.length = 0;
  await page.goto(`${address}/${query}`);
  await page.waitForFunction(() => Module.tarnfellAborted ||
    (Module.tarnfellExitCode !== undefined && !Module.tarnfellSyncing), null,
    { timeout: hung, polling: 100 });
  const [code, aborted] = await page.evaluate(() => [Module.tarnfellExitCode, Module.tarnfellAborted]);
  assert.equal(aborted, undefined, `"${args}" stopped: ${aborted}\n${log.lines.join('\n')}`);
  assert.equal(code, 0, `"${args}" exited ${code}:\n${log.lines.join('\n')}`);
  return [...log.lines];
}

test('the page sizes and transfer', () => {
  let raw = 0, gz = 0;
  const rows = [];
  for (const file of ['index.html', 'tarnfell.js', 'tarnfell.wasm', 'tarnfell.data']) {
    const bytes = fs.readFileSync(path.join(pageDir, file));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length; gz += packed;
    rows.push(`${file} ${(bytes.length / 1e6).toFixed(2)} MB (gzip ${(packed / 1e6).toFixed(2)} MB)`);
  }
  console.log(`page: ${rows.join(', ')}; transfer ${(gz / 1e6).toFixed(2)} MB gzip of ${(raw / 1e6).toFixed(2)} MB`);
  assert.ok(gz > 0);
});

test('the page starts with no console error', async () => {
  const { context, page, log } = await openBrowser({ phone: false });
  try {
    const t = await visit(page, log, '', { frames: 120 });
    const fps = await page.evaluate(() => new Promise((resolve) => {
      const start = { n: Module.tarnfellTimes.frames, t: performance.now() };
      const check = () => (Module.tarnfellTimes.frames - start.n >= 120
        ? resolve(((Module.tarnfellTimes.frames - start.n) * 1000) / (performance.now() - start.t))
        : requestAnimationFrame(check));
      requestAnimationFrame(check);
    }));
    console.log(`start: main() at ${t.mainStarted.toFixed(0)} ms, first frame at ${t.firstFrame.toFixed(0)} ms after navigation; ${fps.toFixed(1)} frames/s at 540x960`);
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

// Whether the prefs database (with its write-ahead log) holds a key: the page's own files,
// read in the page.
function hasPrefsKey(page, key) {
  return page.evaluate((k) => {
    const needle = new TextEncoder().encode(k);
    for (const name of ['prefs.sqlite', 'prefs.sqlite-wal']) {
      let bytes;
      try { bytes = FS.readFile(`/data/${name}`); } catch { continue; }
      outer: for (let i = 0; i + needle.length <= bytes.length; i++) {
        for (let j = 0; j < needle.length; j++) if (bytes[i + j] !== needle[j]) continue outer;
        return true;
      }
    }
    return false;
  }, key);
}

// The record's CurrentLevel, read by the program in the page.
async function currentLevel(page, log) {
  const lines = await command(page, log, 'record show');
  const record = lines.find((l) => l.trim().startsWith('{'));
  assert.ok(record, lines.join('\n'));
  return JSON.parse(record).CurrentLevel;
}

async function framesLater(page, n) {
  await untilFrame(page, n + (await page.evaluate(() => Module.tarnfellTimes.frames)));
}

test('phone: a first run by touch, the bot wins level 1, a reload keeps the progress', async (t) => {
  const { context, page, log } = await openBrowser({ phone: true });
  try {
    await t.test('the first run asks for the language and takes it by touch', async () => {
      const times = await visit(page, log, '', { frames: 2 });
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(size, [1170, 2532], 'the canvas is the phone screen in device pixels');
      console.log(`phone start: main() at ${times.mainStarted.toFixed(0)} ms, first frame at ${times.firstFrame.toFixed(0)} ms`);
      // The chooser comes after the splash's opening; English, then the confirm button (in CSS
      // pixels of the 390x844 screen). Tapped again until the choice is stored.
      let stored = false;
      for (let attempt = 0; attempt < 20 && !stored; attempt++) {
        await framesLater(page, 30);
        await page.touchscreen.tap(195, 550);
        await framesLater(page, 5);
        await page.touchscreen.tap(195, 635);
        await framesLater(page, 10);
        stored = await hasPrefsKey(page, 'Language');
      }
      assert.ok(stored, 'the language was not confirmed by touch');
      await page.screenshot({ path: path.join(shotsDir, 'first-run.png') });
      assert.deepEqual(log.errors, []);
      const language = await command(page, log, 'prefs get Language');
      assert.ok(language.some((l) => /^1$/.test(l.trim())), `English was tapped:\n${language.join('\n')}`);
    });

    let before;
    await t.test('the bot wins level 1 and the record advances', async () => {
      before = await currentLevel(page, log);
      // ?bot: the aiming bot plays the player's own game (campaign --levels 1).
      const lines = await command(page, log, 'the bot', '?bot');
      const level = lines.find((l) => /^level 1: /.test(l));
      assert.ok(level, lines.join('\n'));
      assert.match(level, new RegExp(`\\swon\\s.*CurrentLevel ${before + 1}$`));
    });

    await t.test('a reload keeps CurrentLevel and the language', async () => {
      assert.equal(await currentLevel(page, log), before + 1);
      const language = await command(page, log, 'prefs get Language');
      assert.ok(language.some((l) => /^1$/.test(l.trim())), language.join('\n'));
    });

    for (const [name, value] of [['ar', 0], ['en', 1]]) {
      await t.test(`the menu in ${name}`, async () => {
        await command(page, log, `prefs set Language int ${value}`);
        await visit(page, log, '?args=play --scene MainMenu', { frames: 120 });
        await page.screenshot({ path: path.join(shotsDir, `menu-${name}.png`) });
        assert.deepEqual(log.errors, []);
      });
    }
  } finally {
    await context.close();
  }
});
