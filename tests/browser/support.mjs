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
};

// A static server for the site folder, as any web server would host it.
export async function serveSite(dir = siteDir) {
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
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise(r => server.close(r)) };
}

export function launchBrowser() {
  // The sandbox refuses to start as root; as anyone else it stays on.
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({ executablePath: onPath('chromium'), headless: true, args: root ? ['--no-sandbox'] : [] });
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

// The frame on the canvas, 320 x 200 RGB (the canvas holds it at a whole multiple).
export async function canvasRgb(page) {
  const rgba = await page.evaluate(() => Array.from(velmoraPage.frameRgba()));
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return rgb;
}

export async function canvasPixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const k = velmoraPage.factor();
    const data = document.getElementById('screen').getContext('2d').getImageData(x * k, y * k, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

// How many pixels of two RGB frames differ.
export function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < width * height; ++i)
    if (a[i * 3] !== b[i * 3] || a[i * 3 + 1] !== b[i * 3 + 1] || a[i * 3 + 2] !== b[i * 3 + 2]) ++count;
  return count;
}

// An 8-bit RGB PNG, as the headless runner writes them, as raw RGB rows.
export function readPngRgb(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, pngWidth = 0, pngHeight = 0;
  const compressed = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const chunk = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      pngWidth = chunk.readUInt32BE(0);
      pngHeight = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || chunk[9] !== 2 || chunk[12] !== 0) throw new Error(`${file}: not 8-bit RGB without interlace`);
    } else if (type === 'IDAT') {
      compressed.push(chunk);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = pngWidth * 3;
  const rgb = Buffer.alloc(stride * pngHeight);
  for (let y = 0; y < pngHeight; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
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

// Holds Space, Enter and Left Shift from the title until the map shows (the
// title stages and both instruction boxes give way to them), then lets go.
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
}
