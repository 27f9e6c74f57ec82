// The web page's figures for docs/web.md: its size (gzipped, without the
// data), the time from load to the first frame on 127.0.0.1, and the CPU
// time of the browser's renderer per second of play.
//   VELMORA_WEB_SITE=build/web/site node figures.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { bringToMap, launchBrowser, openGame, serveSite, siteDir } from './support.mjs';

const loads = 5;
const playSeconds = 10;

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), { level: 9 }).length;
}

const kib = bytes => `${(bytes / 1024).toFixed(1)} KiB`;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// CPU seconds of every renderer process and of the GPU process so far.
async function cpuSeconds(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const sum = type => processInfo.filter(p => p.type === type).reduce((total, p) => total + p.cpuTime, 0);
  return { renderer: sum('renderer'), gpu: sum('GPU') };
}

async function cpuOverPlay(browser, cdp, page) {
  const first = await cpuSeconds(cdp);
  await page.waitForTimeout(playSeconds * 1000);
  const last = await cpuSeconds(cdp);
  return { renderer: (last.renderer - first.renderer) / playSeconds, gpu: (last.gpu - first.gpu) / playSeconds };
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const sizes = ['velmora.wasm', 'velmora.js', 'velmora_page.js', 'index.html', 'velmora.css'].map(file => [file, gzipped(file)]);
  const total = sizes.reduce((sum, [, bytes]) => sum + bytes, 0);
  console.log(`page, gzipped: ${kib(total)} (${sizes.map(([file, bytes]) => `${file} ${kib(bytes)}`).join(', ')})`);
  console.log(`data, not counted: velmora.data ${kib(fs.statSync(path.join(siteDir, 'velmora.data')).size)}`);

  const firstFrames = [];
  for (let i = 0; i < loads; ++i) {
    const { page } = await openGame(browser, server.origin);
    firstFrames.push(await page.evaluate(() => velmoraPage.firstFrameAt));
    await page.close();
  }
  console.log(`load to first frame: median ${median(firstFrames).toFixed(0)} ms of ${loads} loads ` +
              `(${firstFrames.map(ms => ms.toFixed(0)).join(', ')})`);

  const cdp = await browser.newBrowserCDPSession();
  const { page } = await openGame(browser, server.origin);
  const title = await cpuOverPlay(browser, cdp, page);
  await bringToMap(page);
  const map = await cpuOverPlay(browser, cdp, page);
  await page.close();
  const percent = seconds => `${(seconds * 100).toFixed(1)}%`;
  console.log(`renderer CPU per second of play: title ${percent(title.renderer)}, map ${percent(map.renderer)} ` +
              `(GPU process: ${percent(title.gpu)}, ${percent(map.gpu)})`);
} finally {
  await browser.close();
  await server.close();
}
