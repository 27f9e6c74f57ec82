// What the browser tests share: the page served on 127.0.0.1, Debian's
// chromium driven by playwright-core, the canvas read back as RGB, and the
// headless runner's frame of the same moment read from its PNG.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const siteDir = process.env.VELMORA_WEB_SITE;
export const headlessRunner = process.env.VELMORA_HEADLESS;
export const dataDir = process.env.VELMORA_DATA_DIR;
export const width = 320;
export const height = 200;

// The first executable of that name on PATH, or null.
export function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  return null;
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// A static server for the site folder, as any web server would host it; a
// port of 0 takes a free one.
export async function serveSite(dir = siteDir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise(resolve => server.listen(Number(port), '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise(r => { server.close(r); server.closeAllConnections(); }),
  };
}

function launchOptions() {
  // The sandbox refuses to start as root; as anyone else it stays on.
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return { executablePath: onPath('chromium'), headless: true, args: root ? ['--no-sandbox'] : [] };
}

export function launchBrowser() {
  return chromium.launch(launchOptions());
}

// A browser with a profile of its own in profileDir, as a player's is: only
// such a browser installs pages (a fresh context is incognito).
export function launchProfileBrowser(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir, { ...launchOptions(), ...options });
}

// A fresh page with the game loaded and in mode 13h; what it logged and
// requested is kept from the first moment. The options are a browser
// context's (viewport, hasTouch, deviceScaleFactor...).
export async function openGame(browser, origin, options = {}) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, ...options });
  const seen = { errors: [], requests: [] };
  page.on('console', message => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', error => seen.errors.push(error.message));
  page.on('requestfailed', request => seen.errors.push(`${request.url()}: ${request.failure()?.errorText}`));
  page.on('request', request => seen.requests.push(request.url()));
  await page.goto(origin + '/');
  await page.waitForFunction(() => document.body.dataset.mode === '13h' && velmoraPage.firstFrameAt !== null);
  return { page, seen };
}

// The frame the page drew last, 320 x 200 RGB, before its scale.
export async function canvasRgb(page) {
  // (A page from before the whole multiple held the frame as it is: the figures compare with one.)
  const rgba = await page.evaluate(() => Array.from(velmoraPage.frameRgba ? velmoraPage.frameRgba()
    : document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data));
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return rgb;
}

export async function canvasPixel(page, x, y) {
  return page.evaluate(([x, y]) => Array.from(velmoraPage.frameRgba().subarray((y * 320 + x) * 4, (y * 320 + x) * 4 + 3)), [x, y]);
}

// How many pixels of two RGB frames differ.
export function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < width * height; ++i)
    if (a[i * 3] !== b[i * 3] || a[i * 3 + 1] !== b[i * 3 + 1] || a[i * 3 + 2] !== b[i * 3 + 2]) ++count;
  return count;
}

// An 8-bit RGB or RGBA PNG (the headless runner's, a browser's screenshot),
// as raw RGB rows.
export function readPngRgb(file) {
  const bytes = Buffer.isBuffer(file) ? file : fs.readFileSync(file);
  let at = 8, pngWidth = 0, pngHeight = 0, channels = 3;
  const compressed = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const chunk = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      pngWidth = chunk.readUInt32BE(0);
      pngHeight = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || (chunk[9] !== 2 && chunk[9] !== 6) || chunk[12] !== 0)
        throw new Error(`${file}: not 8-bit RGB or RGBA without interlace`);
      channels = chunk[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      compressed.push(chunk);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = pngWidth * channels;
  const pixels = Buffer.alloc(stride * pngHeight);
  for (let y = 0; y < pngHeight; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  if (channels === 3) return { width: pngWidth, height: pngHeight, rgb: pixels };
  const rgb = Buffer.alloc(pngWidth * pngHeight * 3);
  for (let i = 0; i < pngWidth * pngHeight; ++i) pixels.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width: pngWidth, height: pngHeight, rgb };
}

// The headless runner's last frame of a key script.
export function headlessFrame(script, maxRefreshes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-browser-'));
  try {
    fs.writeFileSync(path.join(dir, 'keys.txt'), script);
    const snap = path.join(dir, 'last.png');
    try {
      execFileSync(headlessRunner, ['--data', dataDir, '--keys', path.join(dir, 'keys.txt'),
        '--max-refreshes', String(maxRefreshes), '--snap-last', snap], { cwd: dir, stdio: 'ignore' });
    } catch (error) {
      if (error.status !== 124) throw error;  // 124: stopped by --max-refreshes, as asked
    }
    return readPngRgb(snap);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Polls fn in the test until it returns something truthy.
export async function waitFor(what, fn, timeoutMs = 20000, everyMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(resolve => setTimeout(resolve, everyMs));
  }
}

export const textBoxInterior = [0, 0, 154];  // the text box's blue, below its two lines of text
export const insideTextBox = [150, 178];
export const same = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);

// Holds Space, Enter and Left Shift from the title until the map shows (the
// title stages and both instruction boxes give way to them), then lets go.
// A townsperson who walked in front of the hero while Space was still held
// has spoken: his box is read to its end, so that the hero can walk.
export async function bringToMap(page) {
  const keys = ['Space', 'Enter', 'ShiftLeft'];
  for (const key of keys) await page.keyboard.down(key);
  await waitFor('the map', async () => {
    const frame = await canvasRgb(page);
    let black = 0;
    for (let i = 0; i < frame.length; i += 3) if (frame[i] + frame[i + 1] + frame[i + 2] === 0) ++black;
    return black < (width * height) / 10;
  }, 40000, 200);
  for (const key of keys) await page.keyboard.up(key);
  const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
  for (let pages = 0; pages < 20; pages++) {
    await pause(500);
    if (!same(await canvasPixel(page, ...insideTextBox), textBoxInterior)) return;
    await page.keyboard.down('Space');
    await pause(150);
    await page.keyboard.up('Space');
  }
  throw new Error('a text box on the map that Space does not close');
}

// A touch screen driven through the DevTools protocol, one finger at a time
// or several: each call says where every finger on the glass is now.
export async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  let down = false;
  return {
    async fingers(points) {
      const touchPoints = points.map(([x, y], id) => ({ x, y, id }));
      const type = touchPoints.length === 0 ? 'touchEnd' : down ? 'touchMove' : 'touchStart';
      down = touchPoints.length > 0;
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    async tap(x, y, holdMs = 150) {
      await this.fingers([[x, y]]);
      await new Promise(resolve => setTimeout(resolve, holdMs));
      await this.fingers([]);
    },
  };
}

// The centre of an element, or of a point a fraction of its size from it.
export async function elementPoint(page, selector, dx = 0, dy = 0) {
  return page.evaluate(([selector, dx, dy]) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return [box.left + box.width * (0.5 + dx), box.top + box.height * (0.5 + dy)];
  }, [selector, dx, dy]);
}

// Stops the page's drawing, so that the canvas and a screenshot of it show
// the same frame; the game itself runs on.
export async function freezeCanvas(page) {
  await page.evaluate(() => new Promise(resolve => {
    window.requestAnimationFrame = () => 0;
    setTimeout(resolve, 100);  // the last frame drawn before has been shown
  }));
}

// How the picture on screen (a screenshot of the canvas, in device pixels)
// covers the rows of the frame it shows (320 x 200 RGB). Each device row is
// fitted as one source row or a blend of two neighbours (a seam); a source
// row's cover is what those fits give it, so an even scale gives every row
// height / 200 device rows. Rows that cannot be told apart (equal on every
// column) are taken together as one band. Returns the bands with
// their cover and the blended device rows of each seam.
export function rowCover(shot, frame) {
  const at = (image, stride, x, y, c) => image[(y * stride + x) * 3 + c];
  const sourceWidth = frame.width, sourceHeight = frame.height;
  const columns = Array.from({ length: sourceWidth }, (_, c) => c);
  const distinct = [];  // whether rows r and r + 1 differ clearly on a few columns
  for (let r = 0; r < sourceHeight; ++r) {
    let differing = 0;
    if (r + 1 < sourceHeight)
      for (const c of columns) {
        let d = 0;
        for (let ch = 0; ch < 3; ++ch) d += Math.abs(at(frame.rgb, sourceWidth, c, r, ch) - at(frame.rgb, sourceWidth, c, r + 1, ch));
        if (d >= 48) ++differing;
      }
    distinct[r] = differing >= 4;
  }
  // The device row y as (1 - w) * row r + w * row r + 1, by least squares.
  // Each column is read at the device pixel nearest the middle of its span,
  // which no seam between columns reaches.
  const middle = c => Math.min(shot.width - 1, Math.max(0, Math.round((c + 0.5) * shot.width / sourceWidth - 0.5)));
  const fit = (y, r) => {
    let num = 0, den = 0, count = 0;
    const next = Math.min(r + 1, sourceHeight - 1);
    for (const c of columns) {
      const x = middle(c);
      for (let ch = 0; ch < 3; ++ch) {
        const a = at(frame.rgb, sourceWidth, c, r, ch), b = at(frame.rgb, sourceWidth, c, next, ch);
        const s = at(shot.rgb, shot.width, x, y, ch);
        num += (s - a) * (b - a);
        den += (b - a) * (b - a);
        ++count;
      }
    }
    const w = den > 0 ? Math.min(1, Math.max(0, num / den)) : 0;
    let error = 0;
    for (const c of columns) {
      const x = middle(c);
      for (let ch = 0; ch < 3; ++ch) {
        const a = at(frame.rgb, sourceWidth, c, r, ch), b = at(frame.rgb, sourceWidth, c, next, ch);
        error += (at(shot.rgb, shot.width, x, y, ch) - (a + w * (b - a))) ** 2;
      }
    }
    return { r, w, error: count ? Math.sqrt(error / count) : Infinity };
  };
  const cover = new Array(sourceHeight).fill(0);
  const seamRows = new Array(sourceHeight).fill(0);
  let worstError = 0;
  for (let y = 0; y < shot.height; ++y) {
    const guess = Math.floor((y + 0.5) * sourceHeight / shot.height);
    let best = null;
    for (let r = Math.max(0, guess - 2); r <= Math.min(sourceHeight - 2, guess + 1); ++r) {
      const candidate = fit(y, r);
      if (best === null || candidate.error < best.error) best = candidate;
    }
    worstError = Math.max(worstError, best.error);
    cover[best.r] += 1 - best.w;
    cover[best.r + 1] += best.w;
    if (best.w > 0.1 && best.w < 0.9 && distinct[best.r]) ++seamRows[best.r];
  }
  const bands = [];
  for (let r = 0; r < sourceHeight;) {
    let last = r;
    while (last + 1 < sourceHeight && !distinct[last]) ++last;
    let sum = 0;
    for (let i = r; i <= last; ++i) sum += cover[i];
    bands.push({ first: r, rows: last - r + 1, cover: sum });
    r = last + 1;
  }
  return { bands, seamRows, worstError, rowHeight: shot.height / sourceHeight };
}

// The frame and the picture turned a quarter, so that rowCover measures columns.
export function transposed(image) {
  const rgb = Buffer.alloc(image.rgb.length);
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x) image.rgb.copy(rgb, (x * image.height + y) * 3, (y * image.width + x) * 3, (y * image.width + x) * 3 + 3);
  return { width: image.height, height: image.width, rgb };
}

// The canvas as it is on the screen, in device pixels: a screenshot of the
// whole page cut to the canvas's box (a clip would round the box to CSS pixels).
export async function screenPicture(page) {
  const { box, dpr } = await page.evaluate(() => ({
    box: document.getElementById('screen').getBoundingClientRect().toJSON(), dpr: devicePixelRatio }));
  const png = await page.screenshot();
  const whole = readPngRgb(png);
  const x0 = Math.round(box.x * dpr), y0 = Math.round(box.y * dpr);
  const w = Math.round(box.width * dpr), h = Math.round(box.height * dpr);
  const rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; ++y) whole.rgb.copy(rgb, y * w * 3, ((y0 + y) * whole.width + x0) * 3, ((y0 + y) * whole.width + x0 + w) * 3);
  return { png, picture: { width: w, height: h, rgb } };
}
