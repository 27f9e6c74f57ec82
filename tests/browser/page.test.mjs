// The web page in a real browser: it loads cleanly from its own origin, plays
// the same frames as the headless runner, walks the hero with the arrow keys,
// lets go of keys when the page loses focus, and keeps the 70 Hz schedule;
// a page that cannot start says why, and the page installs as an app.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  bringToMap, canvasPixel, canvasRgb, differingPixels, headlessFrame, insideTextBox, launchBrowser, launchProfileBrowser,
  openGame, readPngRgb, same, serveSite, textBoxInterior, waitFor,
} from './support.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const packaging = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'packaging');

const keyCode = { Space: 57, Enter: 28, ShiftLeft: 42, ArrowUp: 200, ArrowLeft: 203, ArrowRight: 205, ArrowDown: 208 };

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

describe('the web page', () => {
  test('loads with no console error and asks nothing of any other origin', async () => {
    const { page, seen } = await openGame(browser, server.origin);
    await pause(1000);
    await page.close();
    assert.deepEqual(seen.errors, []);
    const files = seen.requests.map(url => new URL(url).pathname);
    for (const file of ['/velmora.js', '/velmora.wasm', '/velmora.data']) assert.ok(files.includes(file), file);
    assert.deepEqual(seen.requests.filter(url => new URL(url).origin !== server.origin), []);
  });

  test('Space and Enter bring the title to the first text box, pixel for pixel the headless frame', async () => {
    // The headless runner's keyboard repeats only the last key pressed, so
    // there Enter ends the title and the box waits for a Space it never gets.
    const expected = headlessFrame('0 down Space\n0 down Enter\n', 6000);
    const { page } = await openGame(browser, server.origin);
    await page.keyboard.down('Space');
    await page.keyboard.down('Enter');
    // Space is let go while the box types its text, so the box waits for it.
    await waitFor('the first text box', async () => same(await canvasPixel(page, ...insideTextBox), textBoxInterior));
    await page.keyboard.up('Space');
    let shown;
    try {
      await waitFor('the finished box', async () => {
        shown = await canvasRgb(page);
        return differingPixels(shown, expected.rgb) === 0;
      }, 15000, 100);
    } catch (error) {
      error.message += `: ${differingPixels(shown, expected.rgb)} pixels differ from the headless frame`;
      throw error;
    }
    const drawn = await page.evaluate(() => velmoraPage.framesDrawn());
    await pause(1000);
    assert.equal(differingPixels(await canvasRgb(page), expected.rgb), 0, 'the waiting box stands still');
    assert.equal(await page.evaluate(() => velmoraPage.framesDrawn()), drawn, 'a picture that stands is not drawn again');
    assert.equal(await page.evaluate(code => velmoraPage.keyState(code), keyCode.Enter), 1);
    assert.equal(await page.evaluate(code => velmoraPage.keyState(code), keyCode.Space), 0);
    await page.close();
  });

  test('held arrow keys walk the hero; a key let go outside the page does not stay held', async () => {
    const { page } = await openGame(browser, server.origin);
    await bringToMap(page);
    const heroCell = () => page.evaluate(() => velmoraPage.heroCell());
    const walks = [['ArrowRight', 1, 0], ['ArrowDown', 0, 1], ['ArrowLeft', -1, 0], ['ArrowUp', 0, -1]];
    for (const [key, dx, dy] of walks) {
      const [column, row] = await heroCell();
      await page.keyboard.down(key);
      assert.equal(await page.evaluate(code => velmoraPage.keyState(code), keyCode[key]), 1, key);
      const [toColumn, toRow] = await waitFor(`a step with ${key}`, async () => {
        const cell = await heroCell();
        return cell[0] !== column || cell[1] !== row ? cell : null;
      }, 5000);
      await page.keyboard.up(key);
      assert.deepEqual([toColumn - column, toRow - row], [dx, dy], key);
      await pause(500);  // the step in progress ends on its cell
    }

    // Right is held, then the page loses focus, so its keyup goes elsewhere.
    // Headless chromium keeps every page focused: the blur is dispatched.
    await page.keyboard.down('ArrowRight');
    const [column] = await heroCell();
    await waitFor('a step to the right', async () => (await heroCell())[0] !== column, 5000);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    assert.equal(await page.evaluate(code => velmoraPage.keyState(code), keyCode.ArrowRight), 0);
    await pause(500);
    const stopped = await heroCell();
    await pause(1000);
    assert.deepEqual(await heroCell(), stopped, 'the hero stands after the blur');
    await page.keyboard.up('ArrowRight');
    await page.close();
  });

  test('keeps 70 refreshes a second by the page clock, within 1%', async () => {
    const { page } = await openGame(browser, server.origin);
    // The fire effect waits for every refresh from half a second after the
    // switch to mode 13h for about six seconds.
    await pause(800);
    const rate = await page.evaluate(async () => {
      const firstCount = velmoraPage.refreshesWaited(), firstTime = performance.now();
      await new Promise(resolve => setTimeout(resolve, 5000));
      return (velmoraPage.refreshesWaited() - firstCount) / ((performance.now() - firstTime) / 1000);
    });
    await page.close();
    assert.ok(Math.abs(rate - 70.086) <= 0.70086, `${rate.toFixed(3)} refreshes a second`);
  });
});

// What the page shows, as a player reads it (text a style hides is left out).
const shownText = page => page.evaluate(() => document.body.innerText.trim());

describe('a page that cannot start says why', () => {
  // Each fault as a page meets it, and what the one sentence must name. No
  // offline worker, so that every request goes where the test routes it.
  const notFound = route => route.fulfill({ status: 404, body: '' });
  const offline = route => route.abort('internetdisconnected');
  const faults = [
    ['no JavaScript', { javaScriptEnabled: false }, null, /needs JavaScript: allow it/],
    ['no WebAssembly', {}, page => page.addInitScript(() => { delete window.WebAssembly; }), /no WebAssembly.*current browser/],
    ['velmora.js not found', {}, page => page.route('**/velmora.js', notFound), /program \(velmora\.js\) did not load.*reload/],
    ['velmora.js off the network', {}, page => page.route('**/velmora.js', offline), /program \(velmora\.js\) did not load/],
    ['velmora.wasm not found', {}, page => page.route('**/velmora.wasm', notFound), /code \(velmora\.wasm\) did not load.*reload/],
    ['velmora.wasm off the network', {}, page => page.route('**/velmora.wasm', offline), /code \(velmora\.wasm\) did not load/],
    ['velmora.data not found', {}, page => page.route('**/velmora.data', notFound), /data \(velmora\.data\) did not load.*reload/],
    ['velmora.data off the network', {}, page => page.route('**/velmora.data', offline), /data \(velmora\.data\) did not load/],
    ['the page script not found', {}, page => page.route('**/velmora_page.js', notFound), /page script \(velmora_page\.js\) did not load/],
    ['the page script throws', {}, page => page.route('**/velmora_page.js', route => route.fulfill({
      status: 200, contentType: 'text/javascript', body: 'throw new Error("no canvas here");' })),
     /stopped on an error \(no canvas here\): reload it/],
  ];
  for (const [fault, options, setUp, sentence] of faults) {
    test(fault, async () => {
      const context = await browser.newContext({ serviceWorkers: 'block', ...options });
      try {
        const page = await context.newPage();
        if (setUp) await setUp(page);
        await page.goto(server.origin + '/');
        let text = '';
        await waitFor(`a sentence on ${fault}`, async () => sentence.test(text = await shownText(page)), 10000, 100)
          .catch(error => { error.message += `: the page shows "${text}"`; throw error; });
        assert.equal(text.split('\n').filter(line => line.trim()).length, 1, `one sentence, not "${text}"`);
        assert.ok(!text.includes('Loading'), text);
      } finally {
        await context.close();
      }
    });
  }
});

describe('the page as an app', () => {
  test('Chromium finds it installable, with the game\'s own name, colours and icons', async t => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-profile-'));
    const profileBrowser = await launchProfileBrowser(profile, { viewport: { width: 1280, height: 800 } });
    t.after(async () => {
      await profileBrowser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    });
    const { page, seen } = await openGame(profileBrowser, server.origin);
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'the manifest parses');
    const manifest = await page.evaluate(async url => (await fetch(url)).json(), url);
    assert.equal(manifest.name, 'Velmora');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.background_color, '#000000');
    // Each icon is the packaging's picture at the size the manifest says.
    for (const icon of manifest.icons) {
      const fetched = await page.evaluate(async src => {
        const response = await fetch(src);
        return { type: response.headers.get('content-type'), bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
      }, new URL(icon.src, url).href);
      assert.equal(fetched.type, icon.type, icon.src);
      const shown = readPngRgb(Buffer.from(fetched.bytes));
      assert.equal(`${shown.width}x${shown.height}`, icon.sizes, icon.src);
      assert.deepEqual(shown.rgb, readPngRgb(path.join(packaging, path.basename(icon.src))).rgb);
    }
    await page.close();
    assert.deepEqual(seen.errors, []);
  });
});

describe('the page as a phone app', () => {
  const phone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const phoneLying = { ...phone, viewport: { width: 667, height: 375 } };
  const boxOf = (page, selector) => page.evaluate(selector => {
    const element = document.querySelector(selector);
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, shown: element.getClientRects().length > 0 };
  }, selector);
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  test('the screen is kept awake while the game runs, asked again when the page comes back, let go at the end', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      // A wake lock the test sees, since a headless browser has no screen to keep on.
      await context.addInitScript(() => {
        window.wakeLog = [];
        Object.defineProperty(navigator, 'wakeLock', { value: { request: async type => {
          const lock = new EventTarget();
          lock.release = async () => {
            wakeLog.push('release');
            lock.dispatchEvent(new Event('release'));
          };
          wakeLog.push(`request ${type}`);
          window.lastLock = lock;
          return lock;
        } } });
      });
      const { page, seen } = await openGame(context, server.origin);
      const log = () => page.evaluate(() => wakeLog);
      await waitFor('the wake lock', async () => (await log()).length === 1);
      assert.deepEqual(await log(), ['request screen']);
      // Hidden, the browser lets go of the lock itself; shown again, the page asks anew.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        lastLock.dispatchEvent(new Event('release'));
        Object.defineProperty(document, 'hidden', { value: false, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await waitFor('the lock asked again', async () => (await log()).length === 2);
      await page.evaluate(() => Module.gameEnded(0));
      await waitFor('the lock let go', async () => (await log()).length === 3);
      assert.deepEqual(await log(), ['request screen', 'request screen', 'release']);
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
    }
  });

  test('a full screen control in a free corner, standing, lying and on a desktop; none where no corner is free', async () => {
    const screens = [
      ['a phone standing', phone, true], ['the phone lying', phoneLying, true],
      ['a desktop window', { viewport: { width: 1280, height: 800 } }, true],
      ['a window the picture fills', { viewport: { width: 1280, height: 980 } }, false],
    ];
    for (const [what, options, offered] of screens) {
      const { page, seen } = await openGame(browser, server.origin, options);
      const button = await boxOf(page, '#fullscreen');
      assert.equal(button.shown, offered, what);
      if (offered) {
        const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        assert.ok(button.left >= 0 && button.top >= 0 && button.right <= view.width && button.bottom <= view.height, `${what}: off the screen`);
        for (const selector of ['#screen', '#dpad', '#help', ...['Space', 'ShiftLeft', 'Tab', 'Escape', 'Enter'].map(key => `[data-key="${key}"]`)]) {
          const other = await boxOf(page, selector);
          assert.ok(!other.shown || !overlap(button, other), `${what}: the control covers ${selector}`);
        }
        await page.click('#fullscreen');
        await waitFor(`${what}: full screen`, () => page.evaluate(() => document.fullscreenElement === document.documentElement), 5000);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', `${what}: the keys go to the game again`);
        await page.evaluate(() => document.exitFullscreen());
      }
      await page.close();
      assert.deepEqual(seen.errors, [], what);
    }
  });

  test('the picture and the controls keep inside the safe area', async () => {
    const inset = { top: 30, right: 24, bottom: 36, left: 12 };
    for (const [what, options] of [['standing', phone], ['lying', phoneLying]]) {
      const { page, seen } = await openGame(browser, server.origin, options);
      // What a phone with a notch and a home bar gives env(safe-area-inset-*).
      await page.addStyleTag({ content: `#safe-area { padding: ${inset.top}px ${inset.right}px ${inset.bottom}px ${inset.left}px !important; }` });
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
      const safe = { left: inset.left, top: inset.top, right: view.width - inset.right, bottom: view.height - inset.bottom };
      for (const selector of ['#screen', '#dpad', '#fullscreen', ...['Space', 'ShiftLeft', 'Tab', 'Escape', 'Enter'].map(key => `[data-key="${key}"]`)]) {
        const box = await boxOf(page, selector);
        assert.ok(box.shown, `${what}: ${selector} shows`);
        assert.ok(box.left >= safe.left - 0.01 && box.top >= safe.top - 0.01 && box.right <= safe.right + 0.01 && box.bottom <= safe.bottom + 0.01,
          `${what}: ${selector} at ${JSON.stringify(box)} leaves the safe area ${JSON.stringify(safe)}`);
      }
      await page.close();
      assert.deepEqual(seen.errors, [], what);
    }
  });
});
