// The web page's figures for docs/web.md: the bytes a first visit and a
// second one transfer through tools/web/serve.sh, the time from load to the
// first frame, and the browser's CPU on each screen by itself (the fire of
// the title, the map standing still), with the frames the game presented and
// the page drew there.
//   VELMORA_WEB_SITE=build/web/site node figures.mjs
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { bringToMap, launchBrowser, serveSite, siteDir } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const loads = 5;

const kib = bytes => `${(bytes / 1024).toFixed(1)} KiB`;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percent = share => `${(share * 100).toFixed(1)}%`;
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

async function serveScript() {
  const server = spawn(path.join(here, '..', '..', 'tools', 'web', 'serve.sh'), [siteDir, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise(resolve => {
    let out = '';
    server.stdout.on('data', chunk => {
      out += chunk;
      const found = /127\.0\.0\.1:(\d+)/.exec(out);
      if (found) resolve(found[1]);
    });
  });
  return { origin: `http://127.0.0.1:${port}`, close: () => server.kill() };
}

// One visit: the bytes over the wire (bodies as sent, and headers) of the
// page's requests and its offline worker's, and the time to the first
// frame by the page's own clock. Answers from the worker's cache cost nothing.
async function visit(context, origin) {
  let bytes = 0;
  const pending = [];
  const count = request => pending.push((async () => {
    const response = await request.response();
    if (!response || response.fromServiceWorker()) return;
    const sizes = await request.sizes();
    bytes += sizes.responseBodySize + sizes.responseHeadersSize;
  })());
  context.on('requestfinished', count);
  const page = await context.newPage();
  await page.goto(origin + '/');
  await page.waitForFunction(() => velmoraPage.firstFrameAt !== null);
  const firstFrame = await page.evaluate(() => velmoraPage.firstFrameAt);
  await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 20000 }).catch(() => {});
  await pause(500);
  context.off('requestfinished', count);
  await Promise.all(pending);
  return { page, firstFrame, bytes };
}

// CPU seconds of the renderer processes and of the GPU process so far.
async function cpuSeconds(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const sum = type => processInfo.filter(p => p.type === type).reduce((total, p) => total + p.cpuTime, 0);
  return { renderer: sum('renderer'), gpu: sum('GPU') };
}

// The share of a core over a stretch of one screen, with the frames the game
// handed over and the page drew per second.
async function overScreen(cdp, page, seconds) {
  const counts = () => page.evaluate(() => ({
    time: performance.now(),
    presented: velmoraPage.framesPresented ? velmoraPage.framesPresented() : NaN,
    drawn: velmoraPage.framesDrawn ? velmoraPage.framesDrawn() : NaN,
  }));
  const first = await cpuSeconds(cdp), firstCounts = await counts();
  await pause(seconds * 1000);
  const last = await cpuSeconds(cdp), lastCounts = await counts();
  const wall = (lastCounts.time - firstCounts.time) / 1000;
  return {
    renderer: (last.renderer - first.renderer) / wall, gpu: (last.gpu - first.gpu) / wall,
    presented: (lastCounts.presented - firstCounts.presented) / wall, drawn: (lastCounts.drawn - firstCounts.drawn) / wall,
  };
}

const describe = (name, s) => `${name}: renderer ${percent(s.renderer)}, GPU process ${percent(s.gpu)} of a core; ` +
  `${s.presented.toFixed(1)} frames presented and ${s.drawn.toFixed(1)} drawn a second`;

const browser = await launchBrowser();
try {
  // Transfer and first frame through the local server that sends the gzip copies.
  const served = await serveScript();
  try {
    const first = [], second = [];
    for (let i = 0; i < loads; ++i) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      const cold = await visit(context, served.origin);
      await cold.page.close();
      const warm = await visit(context, served.origin);
      await warm.page.close();
      await context.close();
      first.push(cold);
      second.push(warm);
    }
    const line = (name, visits) => `${name}: ${kib(median(visits.map(v => v.bytes)))} transferred, first frame after ` +
      `${median(visits.map(v => v.firstFrame)).toFixed(0)} ms (median of ${loads}: ${visits.map(v => v.firstFrame.toFixed(0)).join(', ')})`;
    console.log(line('first visit', first));
    console.log(line('second visit (the offline copy)', second));
  } finally {
    served.close();
  }

  // CPU, each screen by itself, on a plain server.
  const server = await serveSite();
  try {
    const cdp = await browser.newBrowserCDPSession();
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.goto(server.origin + '/');
    await page.waitForFunction(() => velmoraPage.firstFrameAt !== null);
    // The fire burns from the game's half-second pause after the switch to
    // mode 13h for a little under four seconds: the three in its middle.
    const since = await page.evaluate(() => performance.now() - velmoraPage.firstFrameAt);
    await pause(Math.max(0, 1000 - since));
    const fire = await overScreen(cdp, page, 3);
    console.log(describe('the fire', fire));
    await bringToMap(page);
    await pause(1000);
    const map = await overScreen(cdp, page, 8);
    await context.close();
    console.log(describe('the map standing', map));
  } finally {
    await server.close();
  }
} finally {
  await browser.close();
}
