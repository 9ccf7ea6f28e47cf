// The page in a real browser: headless Chromium (SwiftShader's WebGL 2) loads build-web/'s page
// from a local server, the built-in player runs a fixed-step game, and the page must agree with
// the desktop build on the state hash, show the run, and keep the best score across a reload.
// Run by tests/web/run, which builds the page, serves it and runs the desktop reference.
//
// node page_test.mjs URL OUT_DIR  (the desktop's results come as environment variables, see below)
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.QUILLO_PLAYWRIGHT);

const [url, out] = process.argv.slice(2);
const seed = process.env.QUILLO_SEED;
const frames = Number(process.env.QUILLO_FRAMES);
const want = {
  hash: process.env.QUILLO_NATIVE_HASH,
  score: Number(process.env.QUILLO_NATIVE_SCORE),
  distance: Number(process.env.QUILLO_NATIVE_DISTANCE),
};
const nativeShot = process.env.QUILLO_NATIVE_SCREENSHOT;
const store = '/home/web_user/.local/share/quillo/progress.db';

let passed = 0, failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  ok ? ++passed : ++failed;
}

// --- a PNG reader for the screenshots (8-bit RGB or RGBA, not interlaced) ---------------------
function readPng(file) {
  const b = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos), type = b.toString('latin1', pos + 4, pos + 8);
    const data = b.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error(`${file}: not an 8-bit, non-interlaced PNG`);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error(`${file}: colour type ${data[9]} not read here`);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const up = y > 0 ? px[(y - 1) * stride + x] : 0;
      const ul = y > 0 && x >= channels ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += up;
      else if (f === 3) v += (a + up) >> 1;
      else if (f === 4) {
        const p = a + up - ul, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - ul);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? up : ul;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, px };
}
const rgb = (img, x, y) => {
  const i = (y * img.width + x) * img.channels;
  return [img.px[i], img.px[i + 1], img.px[i + 2]];
};
// Mean colour of a box given in fractions of the picture.
function meanColour(img, x0, y0, x1, y1) {
  const s = [0, 0, 0];
  let n = 0;
  for (let y = Math.floor(y0 * img.height); y < Math.floor(y1 * img.height); ++y)
    for (let x = Math.floor(x0 * img.width); x < Math.floor(x1 * img.width); ++x) {
      const c = rgb(img, x, y);
      s[0] += c[0]; s[1] += c[1]; s[2] += c[2]; ++n;
    }
  return s.map((v) => Math.round(v / n));
}
function distinctColours(img) {
  const seen = new Set();
  for (let y = 0; y < img.height; y += 2)
    for (let x = 0; x < img.width; x += 2) {
      const [r, g, b] = rgb(img, x, y);
      seen.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
  return seen.size;
}

// The saved progress as the page's file system has it, read with SQLite (python3's).
async function storedBest(page) {
  const bytes = await page.evaluate((p) => {
    try { return Array.from(FS.readFile(p)); } catch (e) { return null; }
  }, store);
  if (!bytes) return null;
  const file = path.join(out, 'progress.db');
  fs.writeFileSync(file, Buffer.from(bytes));
  const v = execFileSync('python3', ['-c',
    'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select value from kv where key=\'coinmuving\'").fetchone(); print(r[0] if r else "")',
    file]).toString().trim();
  return v === '' ? null : Number(v);
}

const lines = [];
const browser = await chromium.launchPersistentContext(path.join(out, 'profile'), {
  executablePath: process.env.QUILLO_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  viewport: { width: 540, height: 960 },
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
});
try {
  const page = browser.pages()[0] || (await browser.newPage());
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + (e.stack || e.message)));
  const waitFor = async (re, ms) => {
    const until = Date.now() + ms;
    for (;;) {
      const hit = lines.find((l) => re.test(l));
      if (hit) return hit;
      // A page that stopped never finishes: no point in waiting out the time.
      if (lines.some((l) => /^page error|^Aborted\(/.test(l))) return null;
      if (Date.now() > until) return null;
      await page.waitForTimeout(100);
    }
  };

  // 1. The fixed-step run: the same state as the desktop's.
  const started = Date.now();
  await page.goto(`${url}?autoplay=1&seed=${seed}&frames=${frames}`);
  // The browser's own frame count while the game runs: the page's frame rate.
  await page.evaluate(() => {
    window.quilloFrames = [];
    const tick = (t) => { window.quilloFrames.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const done = await waitFor(/^quillo: done/, 300000);
  check(done !== null, `the page ran ${frames} frames and finished (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  const times = await page.evaluate(() => window.quilloFrames);
  const hashLine = lines.find((l) => l.startsWith('state hash ')) || '';
  const report = lines.find((l) => l.startsWith('autoplay: ')) || '';
  const hash = hashLine.split(' ')[2];
  const score = Number((/score (\d+)/.exec(report) || [])[1]);
  const distance = Number((/distance (\d+)/.exec(report) || [])[1]);
  check(hash === want.hash, `state hash: page ${hash}, desktop ${want.hash}`);
  if (hash && hash !== want.hash && process.env.QUILLO_NATIVE) {
    // Where the two first part: the hashes after F frames, halving the range each time.
    const nativeHash = (f) => {
      const dir = fs.mkdtempSync(path.join(out, 'native-'));
      const text = execFileSync(process.env.QUILLO_NATIVE, ['--headless', '--autoplay', '--seed', seed, '--frames',
        String(f), '--data-dir', dir, '--record', path.join(dir, 'run.rec')], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
      return (/state hash (\w+)/.exec(text) || [])[1];
    };
    const pageHash = async (f) => {
      const p = await browser.newPage();
      let h = null;
      p.on('console', (m) => { const t = m.text(); if (t.startsWith('state hash ')) h = t.split(' ')[2]; });
      await p.goto(`${url}?autoplay=1&seed=${seed}&frames=${f}`);
      for (let i = 0; i < 1200 && h === null; ++i) await p.waitForTimeout(100);
      await p.close();
      return h;
    };
    let same = 0, differs = frames;
    while (differs - same > 1) {
      const mid = Math.floor((same + differs) / 2);
      if ((await pageHash(mid)) === nativeHash(mid)) same = mid; else differs = mid;
    }
    console.log(`the page's state first differs from the desktop's after frame ${differs} (the same after ${same})`);
  }
  const near = (a, b) => Math.abs(a - b) <= Math.max(1, 0.01 * Math.abs(b));
  check(near(score, want.score), `score: page ${score}, desktop ${want.score} (within 1 %)`);
  check(near(distance, want.distance), `distance: page ${distance}, desktop ${want.distance} (within 1 %)`);
  // Frames per second while the game ran: the animation frames of its busiest stretch.
  if (times.length > 30) {
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const median = gaps[Math.floor(gaps.length / 2)];
    console.log(`page frame rate at 540x960: ${(1000 / median).toFixed(1)} fps (median of ${gaps.length} frames), ` +
      `${((times.length - 1) * 1000 / (times[times.length - 1] - times[0])).toFixed(1)} fps on average`);
  }

  // 2. The picture: the run itself, as the desktop draws the same frame, not a blank or an error.
  const shot = path.join(out, 'page.png');
  await page.screenshot({ path: shot });
  const img = readPng(shot);
  const colours = distinctColours(img);
  check(colours >= 300, `the screenshot has ${colours} distinct colours (a drawn scene, not a blank page)`);
  const errorText = await page.evaluate(() => document.getElementById('status').className);
  check(errorText !== 'error', 'the page shows no error');
  if (nativeShot && fs.existsSync(nativeShot)) {
    const ref = readPng(nativeShot);
    // The sky above, the track below: each band's mean colour as on the desktop.
    for (const [name, box] of [['sky', [0.1, 0.30, 0.9, 0.34]], ['track', [0.3, 0.85, 0.7, 0.95]], ['whole', [0, 0, 1, 1]]]) {
      const a = meanColour(img, ...box), b = meanColour(ref, ...box);
      const d = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
      check(d <= 24, `${name}: page rgb(${a}) desktop rgb(${b}) differ by ${d} (at most 24)`);
    }
  }

  // 3. Saved progress across a reload: a real game (tap Play, no steering, crash) sets a best
  // score; the page reloads in the same browser profile and reads it back from IndexedDB.
  await page.goto(`${url}?scene=mainlv`);
  let best = null;
  for (let i = 0; i < 90 && best === null; ++i) {
    await page.waitForTimeout(1000);
    if (i >= 8 && i % 4 === 0) await page.mouse.click(270, 720);  // Play, once the menu is up
    best = await storedBest(page);
    if (best === 0) best = null;
  }
  check(best !== null && best > 0, `a run without steering crashed and stored a best score (${best})`);
  // The store writes the browser's copy after its save; let that finish before leaving.
  await page.waitForTimeout(2000);
  await page.reload();
  let kept = null;
  for (let i = 0; i < 30 && kept === null; ++i) {
    await page.waitForTimeout(500);
    kept = await storedBest(page);
  }
  check(kept === best, `after a reload the stored best score is ${kept} (was ${best})`);
} finally {
  fs.writeFileSync(path.join(out, 'console.txt'), lines.join('\n') + '\n');
  await browser.close();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
