// The page's sessions: each game is recorded into the browser's own storage
// in the window's format, so a game ended by a stray Esc, a reload or a
// closed tab goes on where it was with Continue, and the recording replays
// in the headless runner to the same checks and the same frame.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  bringToMap, dataDir, differingPixels, headlessRunner, launchBrowser, readPngRgb, serveSite, waitFor, width, height,
} from './support.mjs';

let server, browser;
before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// A page of the context (whose storage the pages share) with the game started.
async function openPage(context) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('console', message => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(server.origin + '/');
  return { page, errors };
}

const started = page => page.waitForFunction(() => document.body.dataset.mode === '13h' && velmoraPage.firstFrameAt !== null,
                                            null, { timeout: 30000 });
const heroCell = page => page.evaluate(() => velmoraPage.heroCell());
const offered = page => page.evaluate(() => {
  const panel = document.getElementById('sessions'), button = document.getElementById('continue');
  return !panel.hidden && !button.hidden && button.getBoundingClientRect().width > 0;
});

// One step in any direction free (a townsperson may stand in the way).
async function stepAnywhere(page) {
  for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp']) {
    const [column, row] = await heroCell(page);
    await page.keyboard.down(key);
    try {
      await waitFor(`a step with ${key}`, async () => {
        const [toColumn, toRow] = await heroCell(page);
        return toColumn !== column || toRow !== row;
      }, 3000);
      return;
    } catch {
      // blocked: the next way
    } finally {
      await page.keyboard.up(key);
      await pause(500);  // the step in progress ends on its cell
    }
  }
  throw new Error('the hero could not step anywhere');
}

// From the title to the map, then a step: a game with a place of its own to
// come back to.
async function playALittle(page) {
  await bringToMap(page);
  await stepAnywhere(page);
  return heroCell(page);
}

// Continue pressed: the page starts again and replays the game unseen.
async function continueGame(page) {
  await Promise.all([page.waitForNavigation(), page.click('#continue')]);
  await page.waitForFunction(() => velmoraPage.handOverFrame !== null, null, { timeout: 60000 });
  await started(page);
  return page.evaluate(() => ({
    hero: velmoraPage.heroAtHandOver, refresh: velmoraPage.handOverRefresh, frame: Array.from(velmoraPage.handOverFrame),
  }));
}

// The recordings the page keeps, read out of the browser's storage itself.
async function storedSessions(context) {
  const page = await context.newPage();
  await page.goto(server.origin + '/velmora.css');  // the origin, without the game
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const opened = indexedDB.open('/sessions');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
      const all = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
      all.onsuccess = () => resolve(all.result.filter(entry => entry.contents)
        .map(entry => ({ timestamp: entry.timestamp.getTime(), text: new TextDecoder().decode(entry.contents) })));
      all.onerror = () => reject(all.error);
    };
  }));
  await page.close();
  return files.sort((a, b) => a.timestamp - b.timestamp);
}

// The headless runner's replay of a recording up to refresh `last`: its
// status, and the frames at the refreshes asked for (RGB).
function replayHeadless(recording, last, snapRefreshes = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-sessions-'));
  try {
    fs.writeFileSync(path.join(dir, 'session.keys'), recording);
    const snaps = snapRefreshes.map(refresh => `${refresh}=${path.join(dir, `at-${refresh}.png`)}`);
    let status = 0;
    try {
      execFileSync(headlessRunner, ['--data', dataDir, '--keys', path.join(dir, 'session.keys'),
        ...snaps.flatMap(snap => ['--snap', snap]), '--max-refreshes', String(last)], { cwd: dir, stdio: 'ignore' });
    } catch (error) {
      status = error.status;
    }
    return { status, frames: snapRefreshes.map(refresh => readPngRgb(path.join(dir, `at-${refresh}.png`)).rgb) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const rgbOf = rgba => {
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return rgb;
};

describe('the page\'s sessions', () => {
  test('Esc on the map ends the game; Continue, and Continue after a reload, bring the hero back where he stood',
       async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const { page, errors } = await openPage(context);
      await started(page);
      assert.equal(await offered(page), false, 'a first visit has no game to continue');
      const cell = await playALittle(page);
      // Held a moment: a tap shorter than the game's key read is another matter.
      await page.keyboard.down('Escape');
      await pause(200);
      await page.keyboard.up('Escape');
      await pause(1000);
      await page.keyboard.down('Space');  // the goodbye's box
      await page.waitForFunction(() => velmoraPage.ended, null, { timeout: 30000 });
      await page.keyboard.up('Space');
      assert.ok(await offered(page), 'the end screen offers Continue');
      assert.ok(await page.isVisible('#new-game'), 'and New game');

      const continued = await continueGame(page);
      assert.deepEqual(continued.hero, cell, 'Continue: the hero where he stood before Esc');
      assert.equal(await offered(page), false, 'a continued game offers nothing over it');
      await stepAnywhere(page);  // the player plays on
      await pause(1200);  // the next check written and kept
      const walked = await heroCell(page);

      await page.reload();
      await started(page);
      await waitFor('Continue over the intro', () => offered(page), 10000);
      const again = await continueGame(page);
      assert.deepEqual(again.hero, walked, 'Continue after a reload: where the player walked to');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('a page session replays headless to its checks, and Continue shows the frame the replay reaches', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const { page } = await openPage(context);
      await started(page);
      const left = await playALittle(page);
      await pause(1200);  // a check written and kept after the walk
      await page.close();  // the tab closed mid-game: no end line

      const [recording] = await storedSessions(context);
      assert.match(recording.text, /^# Velmora .* session\nversion /);
      assert.match(recording.text, /\n\d+us bytes /, 'the keys are recorded');
      assert.match(recording.text, /\n\d+ check /, 'and the checks');
      assert.doesNotMatch(recording.text, /\n\d+us end\n/);

      const { page: later } = await openPage(context);
      await started(later);
      await waitFor('Continue over the intro', () => offered(later), 10000);
      const continued = await continueGame(later);
      assert.deepEqual(continued.hero, left, 'Continue after the tab closed: the hero where he was left');
      const replay = replayHeadless(recording.text, continued.refresh + 1, [continued.refresh]);
      // 124: stopped where asked, past every check; 4 would be a divergence.
      assert.equal(replay.status, 124, 'the headless replay meets every check the page recorded');
      assert.equal(differingPixels(rgbOf(continued.frame), replay.frames[0]), 0,
                   'the continued frame is the headless frame at the same refresh');
    } finally {
      await context.close();
    }
  });
});
