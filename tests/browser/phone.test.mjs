// The page as a player meets it on a phone and beyond the keyboard: the
// layout of picture and touch controls, a new player's way from the title to
// the village with the controls alone, the d-pad's keys, quick taps, the
// gestures the page refuses, game controllers, a picture whose rows come out
// even, the end screen, and play offline.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  bringToMap, canvasPixel, canvasRgb, differingPixels, elementPoint, freezeCanvas, insideTextBox, launchBrowser, openGame,
  rowCover, same, screenPicture, serveSite, siteDir, textBoxInterior, touchScreen, transposed, waitFor, width, height,
} from './support.mjs';

const keyCode = { Space: 57, Enter: 28, Escape: 1, Tab: 15, ShiftLeft: 42, ArrowUp: 200, ArrowLeft: 203, ArrowRight: 205, ArrowDown: 208 };
const phone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const phoneLying = { ...phone, viewport: { width: 667, height: 375 } };
const menuInside = [[66, 100], [200, 40]];  // the main menu's list and the party's window
// Where the screenshots of the tests go, for a person to look at.
const shots = process.env.VELMORA_BROWSER_SHOTS || path.join(os.tmpdir(), 'velmora-browser-shots');

let server, browser;
before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
  fs.mkdirSync(shots, { recursive: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
const keyState = (page, name) => page.evaluate(code => velmoraPage.keyState(code), keyCode[name]);
const heroCell = page => page.evaluate(() => velmoraPage.heroCell());
// A key let go before the game read it stays down until the game has: soon.
const letGo = (page, name, what) => waitFor(`${what}: ${name} let go`, async () => await keyState(page, name) === 0, 1000, 20);

async function onMap(page) {
  const frame = await canvasRgb(page);
  let black = 0;
  for (let i = 0; i < frame.length; i += 3) if (frame[i] + frame[i + 1] + frame[i + 2] === 0) ++black;
  return black < (width * height) / 10;
}

const boxes = page => page.evaluate(() => {
  const box = selector => {
    const element = document.querySelector(selector);
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, shown: element.getClientRects().length > 0 };
  };
  return {
    picture: box('#screen'), dpad: box('#dpad'), help: box('#help'),
    helpCut: (help => help.scrollWidth > help.clientWidth + 1 || help.scrollHeight > help.clientHeight + 1)(document.getElementById('help')),
    buttons: [...document.querySelectorAll('.touch button')].map(b => ({ key: b.dataset.key, ...box(`.touch [data-key="${b.dataset.key}"]`) })),
    viewport: { width: innerWidth, height: innerHeight },
    scroll: { width: document.scrollingElement.scrollWidth, height: document.scrollingElement.scrollHeight },
  };
});
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
// The gap between two boxes, 0 when they touch or overlap.
const gap = (a, b) => Math.hypot(Math.max(0, a.left - b.right, b.left - a.right), Math.max(0, a.top - b.bottom, b.top - a.bottom));
const inside = (a, view) => a.left >= 0 && a.top >= 0 && a.right <= view.width + 0.01 && a.bottom <= view.height + 0.01;

// The rows and the columns of the picture on screen against the frame it
// shows: every source row as many device pixels as the next, within the
// smooth step's seam, and seams of at most two device rows (sharp).
async function assertEvenScale(page, what) {
  await freezeCanvas(page);
  const frame = { width, height, rgb: await canvasRgb(page) };
  const { png, picture: shot } = await screenPicture(page);
  fs.writeFileSync(path.join(shots, `even-${what}.png`), png);
  for (const [side, picture, source] of [['rows', shot, frame], ['columns', transposed(shot), transposed(frame)]]) {
    const { bands, seamRows, worstError, rowHeight } = rowCover(picture, source);
    assert.ok(worstError < 4, `${what}, ${side}: the picture is not the frame (error ${worstError.toFixed(1)})`);
    assert.ok(bands.length > source.height * 0.8, `${what}, ${side}: too few distinct rows to measure (${bands.length})`);
    for (const band of bands) {
      const off = band.cover - band.rows * rowHeight;
      assert.ok(Math.abs(off) <= 0.3, `${what}, ${side}: source ${side} ${band.first}` +
        `${band.rows > 1 ? `..${band.first + band.rows - 1}` : ''} cover ${band.cover.toFixed(2)} device pixels, ` +
        `not ${(band.rows * rowHeight).toFixed(2)}`);
    }
    const widest = Math.max(...seamRows);
    assert.ok(widest <= 2, `${what}, ${side}: a seam ${widest} device pixels wide (${picture.height} for ${source.height})`);
  }
}

describe('the page on a phone', () => {
  test('the whole picture and the controls show apart and without scrolling; no controls without touch', async () => {
    const tall = { ...phone, viewport: { width: 390, height: 844 } };
    const layouts = [
      ['a 375 x 667 phone standing', phone, true],
      ['the phone lying', phoneLying, true],
      ['a 390 x 844 phone standing', tall, true],
      ['that phone lying', { ...tall, viewport: { width: 844, height: 390 } }, true],
      ['a desktop window', { viewport: { width: 1280, height: 800 } }, false],
      ['a narrow desktop window', { viewport: { width: 640, height: 600 } }, false],
    ];
    const pictureWidths = {};
    for (const [what, options, touch] of layouts) {
      const { page, seen } = await openGame(browser, server.origin, options);
      await pause(1500);  // the fire, for the screenshot
      const b = await boxes(page);
      await page.screenshot({ path: path.join(shots, `layout-${what.replaceAll(' ', '-')}.png`) });
      await page.close();
      assert.deepEqual(seen.errors, [], what);
      assert.ok(b.scroll.width <= b.viewport.width && b.scroll.height <= b.viewport.height, `${what}: the page scrolls`);
      assert.ok(inside(b.picture, b.viewport), `${what}: the picture leaves the screen`);
      const ratio = (b.picture.right - b.picture.left) / (b.picture.bottom - b.picture.top);
      assert.ok(Math.abs(ratio - 4 / 3) < 0.01, `${what}: the picture is ${ratio.toFixed(3)}:1, not 4:3`);
      pictureWidths[what] = b.picture.right - b.picture.left;
      const controls = [b.dpad, ...b.buttons];
      if (!touch) {
        assert.ok(controls.every(c => !c.shown), `${what}: touch controls without touch`);
        assert.ok(b.help.shown && inside(b.help, b.viewport) && !overlap(b.help, b.picture), `${what}: the key help`);
        assert.ok(!b.helpCut, `${what}: the key help is cut off`);
        continue;
      }
      assert.ok(!b.help.shown || !overlap(b.help, b.picture), `${what}: the help covers the picture`);
      assert.deepEqual(b.buttons.map(c => c.key).sort(), ['Enter', 'Escape', 'ShiftLeft', 'Space', 'Tab']);
      for (const control of controls) {
        const name = control.key || 'the d-pad';
        assert.ok(control.shown && inside(control, b.viewport), `${what}: ${name} is off the screen`);
        assert.ok(!overlap(control, b.picture), `${what}: ${name} covers the picture`);
        assert.ok(control.right - control.left >= 44 && control.bottom - control.top >= 44, `${what}: ${name} is too small for a thumb`);
      }
      for (let i = 0; i < controls.length; ++i)
        for (let j = i + 1; j < controls.length; ++j) assert.ok(!overlap(controls[i], controls[j]), `${what}: controls overlap`);
      // Esc ends the game on the map: no thumb reaching for another key finds it.
      const esc = b.buttons.find(c => c.key === 'Escape');
      for (const control of controls.filter(c => c !== esc))
        assert.ok(gap(esc, control) >= 24, `${what}: Esc is ${gap(esc, control).toFixed(0)} px from ${control.key || 'the d-pad'}`);
      // Within thumb reach: the pad and the keys along the bottom when the
      // screen stands, in the outer columns when it lies.
      const thumbKeys = controls.filter(c => c !== esc);
      if (b.viewport.height > b.viewport.width) {
        const lowest = Math.max(...thumbKeys.map(c => c.bottom));
        assert.ok(lowest >= b.viewport.height - 40, `${what}: the controls end ${b.viewport.height - lowest} px above the bottom`);
        for (const control of thumbKeys)
          assert.ok(control.top >= b.viewport.height - 260, `${what}: ${control.key || 'the d-pad'} is out of the thumbs' reach`);
      } else {
        for (const control of thumbKeys)
          assert.ok(control.right <= b.picture.left || control.left >= b.picture.right, `${what}: ${control.key || 'the d-pad'} is not beside the picture`);
      }
    }
    // Lying down the picture is never smaller than standing.
    assert.ok(pictureWidths['the phone lying'] >= pictureWidths['a 375 x 667 phone standing'],
              `lying ${pictureWidths['the phone lying']} px wide, standing ${pictureWidths['a 375 x 667 phone standing']}`);
    assert.ok(pictureWidths['that phone lying'] >= pictureWidths['a 390 x 844 phone standing'], 'the 390 x 844 phone lying');
  });

  test('a new player gets from the title to walking in the village with the on-screen controls alone', async () => {
    const { page, seen } = await openGame(browser, server.origin, phone);
    const touch = await touchScreen(page);
    const button = key => elementPoint(page, `.touch [data-key="${key}"]`);
    const arm = direction => elementPoint(page, '#dpad', ...{ up: [0, -0.33], down: [0, 0.33], left: [-0.33, 0], right: [0.33, 0] }[direction]);
    const shot = name => page.screenshot({ path: path.join(shots, `new-player-${name}.png`) });

    // Enter on the title, Space for each box, as the buttons say.
    let shotTitle = false, shotBox = false;
    await waitFor('the village', async () => {
      if (await onMap(page)) return true;
      if (same(await canvasPixel(page, ...insideTextBox), textBoxInterior)) {
        if (!shotBox) await shot('text-box');
        shotBox = true;
        await touch.tap(...await button('Space'));
      } else {
        if (!shotTitle && await page.evaluate(() => velmoraPage.refreshesWaited()) > 2500) {
          await shot('title');
          shotTitle = true;
        }
        await touch.tap(...await button('Enter'));
      }
      return false;
    }, 90000, 300);
    await pause(300);
    await shot('village');
    assert.ok(shotBox, 'no text box on the way');

    // Each arm of the d-pad, held, walks the hero one cell its way and lets go
    // of its key when the finger leaves the glass.
    const walks = [['right', 'ArrowRight', 1, 0], ['down', 'ArrowDown', 0, 1], ['left', 'ArrowLeft', -1, 0], ['up', 'ArrowUp', 0, -1]];
    for (const [direction, key, dx, dy] of walks) {
      const [column, row] = await heroCell(page);
      await touch.fingers([await arm(direction)]);
      assert.equal(await keyState(page, key), 1, `${direction}: the key is down`);
      const [toColumn, toRow] = await waitFor(`a step ${direction}`, async () => {
        const cell = await heroCell(page);
        return cell[0] !== column || cell[1] !== row ? cell : null;
      }, 5000);
      await touch.fingers([]);
      await letGo(page, key, direction);
      assert.deepEqual([toColumn - column, toRow - row], [dx, dy], direction);
      await pause(500);
    }
    await shot('walked');

    // A finger sliding from the right arm to the lower one turns the hero
    // without lifting: Right is let go and Down pressed.
    const [column, row] = await heroCell(page);
    await touch.fingers([await arm('right')]);
    await waitFor('a step right', async () => (await heroCell(page))[0] > column, 5000);
    await touch.fingers([await arm('down')]);
    assert.deepEqual([await keyState(page, 'ArrowRight'), await keyState(page, 'ArrowDown')], [0, 1]);
    await waitFor('a step down', async () => (await heroCell(page))[1] > row, 5000);
    // A second finger on Shift while the first holds the pad: both held.
    await touch.fingers([await arm('down'), await button('ShiftLeft')]);
    assert.deepEqual([await keyState(page, 'ArrowDown'), await keyState(page, 'ShiftLeft')], [1, 1]);
    await touch.fingers([]);
    for (const key of ['ArrowDown', 'ShiftLeft']) await letGo(page, key, 'both fingers lifted');
    // One finger of two lifted lets go of its own key alone. The driver lifts
    // every finger at once, so these fingers come as the page's pointer events.
    const pointer = (type, selector, id, dy = 0) => page.evaluate(([type, selector, id, dy]) => {
      const element = document.querySelector(selector), box = element.getBoundingClientRect();
      element.dispatchEvent(new PointerEvent(type, {
        pointerId: id, pointerType: 'touch', isPrimary: id === 101, bubbles: true, cancelable: true,
        clientX: box.left + box.width / 2, clientY: box.top + box.height * (0.5 + dy),
      }));
    }, [type, selector, id, dy]);
    const shift = '.touch [data-key="ShiftLeft"]', space = '.touch [data-key="Space"]';
    await pointer('pointerdown', '#dpad', 101, 0.33);
    await pointer('pointerdown', shift, 102);
    assert.deepEqual([await keyState(page, 'ArrowDown'), await keyState(page, 'ShiftLeft')], [1, 1]);
    await pointer('pointerup', shift, 102);
    await letGo(page, 'ShiftLeft', 'Shift\'s finger lifted');
    assert.equal(await keyState(page, 'ArrowDown'), 1, 'the finger on the pad still holds Down');
    await pointer('pointerdown', space, 103);
    await pointer('pointerup', '#dpad', 101, 0.33);
    await letGo(page, 'ArrowDown', 'the pad\'s finger lifted');
    assert.equal(await keyState(page, 'Space'), 1, 'the finger on Space still holds it');
    await pointer('pointerup', space, 103);
    await letGo(page, 'Space', 'the last finger lifted');
    await pause(500);
    const stopped = await heroCell(page);
    await pause(800);
    assert.deepEqual(await heroCell(page), stopped, 'the hero stands when the finger is lifted');

    await assertEvenScale(page, 'phone');
    await page.close();
    assert.deepEqual(seen.errors, []);
  });

  test('a tap of any length reaches the game, and a finger landing keeps the game\'s clock running', async () => {
    const isBox = async page => same(await canvasPixel(page, ...insideTextBox), textBoxInterior);
    for (const ms of [20, 40, 60]) {
      const { page, seen } = await openGame(browser, server.origin, phone);
      const touch = await touchScreen(page);
      const tap = async key => touch.tap(...await elementPoint(page, `.touch [data-key="${key}"]`), ms);

      // Through the fire and the scrolls to the title, which left alone runs
      // for over 20 seconds; Enter ends it within one line's pulse.
      await page.keyboard.down('Space');
      await pause(2000);
      await page.keyboard.up('Space');
      await pause(300);
      assert.ok(!(await isBox(page)), 'a text box before the title');
      if (ms === 20) {
        // The refreshes counted by the page's quickest timer while a finger
        // lands and rests on a control: the clock must not stand still.
        await page.evaluate(() => {
          window.clockSamples = [];
          const sample = () => {
            clockSamples.push([performance.now(), velmoraPage.refreshesWaited()]);
            if (clockSamples.length < 100000) window.clockTimer = setTimeout(sample, 1);
          };
          sample();
        });
        await touch.tap(...await elementPoint(page, '.touch [data-key="ShiftLeft"]'), 250);
        await pause(100);
        const samples = await page.evaluate(() => { clearTimeout(clockTimer); return clockSamples; });
        let longest = 0, since = samples[0];
        for (const sample of samples) {
          if (sample[1] !== since[1]) since = sample;
          longest = Math.max(longest, sample[0] - since[0]);
        }
        assert.ok(longest < 50, `the game's clock stood still for ${longest.toFixed(0)} ms under a finger`);
      }
      // Space, held, skips the story that follows the title, but not the title.
      await tap('Enter');
      await page.keyboard.down('Space');
      await waitFor(`the first box after a ${ms} ms tap of Enter`, () => isBox(page), 8000, 100);
      await page.keyboard.up('Space');

      // Space turns the box's page or closes it.
      await pause(500);
      const box = await canvasRgb(page);
      await tap('Space');
      await waitFor(`the box turned by a ${ms} ms tap of Space`, async () => differingPixels(await canvasRgb(page), box) > 200, 3000, 50);

      // An arm of the d-pad tapped takes a step its way (a townsperson may
      // stand in one way: the next is tried).
      await bringToMap(page);
      await pause(500);
      let stepped = null;
      for (const [direction, dx, dy] of [['right', 0.33, 0], ['down', 0, 0.33], ['left', -0.33, 0], ['up', 0, -0.33]]) {
        const [column, row] = await heroCell(page);
        await touch.tap(...await elementPoint(page, '#dpad', dx, dy), ms);
        const moved = await waitFor(`a step ${direction}`, async () => {
          const [toColumn, toRow] = await heroCell(page);
          return toColumn !== column || toRow !== row ? [toColumn - column, toRow - row] : null;
        }, 1500, 50).catch(() => null);
        if (moved === null) continue;
        stepped = moved;
        assert.deepEqual(moved, [Math.sign(dx), Math.sign(dy)], `a ${ms} ms tap ${direction}`);
        break;
      }
      assert.ok(stepped !== null, `no ${ms} ms tap of the d-pad took a step`);

      // Tab opens the party's menu on the map, and Esc leaves it. The menu is
      // known by its blue inside the list and the party's window, which the
      // map never shows there (the townspeople walk on behind it).
      const menuBlue = async () => (await Promise.all(menuInside.map(([x, y]) => canvasPixel(page, x, y))))
        .map(pixel => same(pixel, textBoxInterior));
      await pause(800);
      assert.deepEqual(await menuBlue(), [false, false], 'the menu before Tab');
      await tap('Tab');
      await waitFor(`the menu after a ${ms} ms tap of Tab`, async () => (await menuBlue()).every(Boolean), 3000, 50);
      await pause(300);
      await tap('Escape');
      await waitFor(`the map after a ${ms} ms tap of Esc`, async () => !(await menuBlue()).some(Boolean), 3000, 50);

      // Esc on the map says goodbye.
      await pause(300);
      await tap('Escape');
      await waitFor(`the goodbye after a ${ms} ms tap of Esc`, () => isBox(page), 3000, 50);
      await page.close();
      assert.deepEqual(seen.errors, [], `${ms} ms taps`);
    }
  });

  test('no gesture zooms, scrolls, selects text or opens a long-press menu', async () => {
    const { page, seen } = await openGame(browser, server.origin, phone);
    const touch = await touchScreen(page);
    await page.evaluate(() => {
      window.menusOpened = 0;
      // The page's own refusal runs first, on the document.
      window.addEventListener('contextmenu', event => { if (!event.defaultPrevented) ++menusOpened; });
    });
    const picture = await elementPoint(page, '#screen');
    const space = await elementPoint(page, '.touch [data-key="Space"]');
    const pad = await elementPoint(page, '#dpad');
    // After each gesture the page is as it was: not zoomed, not moved, nothing selected, no menu.
    const unmoved = async what => {
      await pause(300);
      const state = await page.evaluate(() => ({
        scale: visualViewport.scale, viewportLeft: visualViewport.offsetLeft, viewportTop: visualViewport.offsetTop,
        scrollX, scrollY, selection: String(getSelection()), menusOpened,
      }));
      assert.deepEqual(state, { scale: 1, viewportLeft: 0, viewportTop: 0, scrollX: 0, scrollY: 0, selection: '', menusOpened: 0 }, what);
    };
    // Two fingers spreading apart, on the picture and across the controls.
    const onScreen = ([x, y]) => [Math.min(374, Math.max(1, x)), Math.min(666, Math.max(1, y))];
    const pinches = [
      ['a pinch on the picture', [picture[0] - 20, picture[1]], [picture[0] + 20, picture[1]]],
      ['a pinch across the controls', pad, space],
    ];
    for (const [what, [x1, y1], [x2, y2]] of pinches) {
      const cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
      for (let step = 0; step <= 10; ++step) {
        const spread = 1 + 5 * step / 10;
        await touch.fingers([onScreen([cx + (x1 - cx) * spread, cy + (y1 - cy) * spread]),
                             onScreen([cx + (x2 - cx) * spread, cy + (y2 - cy) * spread])]);
      }
      await touch.fingers([]);
      await unmoved(what);
    }
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.synthesizePinchGesture', { x: picture[0], y: picture[1], scaleFactor: 3, gestureSourceType: 'touch' });
    await unmoved('the browser\'s own pinch');
    // A finger pulled down from the top (a refresh) and pushed up (a scroll),
    // and a double tap.
    for (const [what, from, to] of [['a pull down', [picture[0], 10], [picture[0], 400]], ['a push up', space, [space[0], 20]]]) {
      await cdp.send('Input.synthesizeScrollGesture', { x: from[0], y: from[1], xDistance: to[0] - from[0], yDistance: to[1] - from[1], gestureSourceType: 'touch' });
      await unmoved(what);
    }
    await cdp.send('Input.synthesizeTapGesture', { x: picture[0], y: picture[1], tapCount: 2, gestureSourceType: 'touch' });
    await unmoved('a double tap');
    // A long press holds its key for as long as the finger stays.
    for (const [what, point, key] of [['the picture', picture, null], ['Space', space, 'Space'], ['the d-pad', pad, null]]) {
      await touch.fingers([point]);
      await pause(1200);
      if (key) assert.equal(await keyState(page, key), 1, `${key} let go under a long press`);
      await touch.fingers([]);
      await unmoved(`a long press on ${what}`);
    }
    await letGo(page, 'Space', 'after its long press');
    await page.close();
    assert.deepEqual(seen.errors, []);
  });

  test('the picture rows and columns come out even at window sizes between whole multiples and at any pixel ratio', async () => {
    const touch = { hasTouch: true, isMobile: true };
    // The phones' own 412 x 915 at 2.625 and 393 x 851 at 2.75 are 1080
    // device pixels wide, their CSS widths rounded; an emulated screen
    // cannot be 411.43 wide, and one of 1081.5 device pixels is captured
    // stretched to 1082. So the nearest sizes whose device pixels are whole.
    const screens = [
      ['1280x960', { viewport: { width: 1280, height: 960 } }],
      ['1024x640@1.25', { viewport: { width: 1024, height: 640 }, deviceScaleFactor: 1.25 }],
      ['1280x720@1.5', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1.5 }],
      ['408x912@2.625', { viewport: { width: 408, height: 912 }, deviceScaleFactor: 2.625, ...touch }],
      ['392x852@2.75', { viewport: { width: 392, height: 852 }, deviceScaleFactor: 2.75, ...touch }],
    ];
    for (const [what, options] of screens) {
      const { page } = await openGame(browser, server.origin, options);
      await bringToMap(page);
      await assertEvenScale(page, what);
      await page.close();
    }
  });

  test('game controllers hold the keys the window maps them to', async () => {
    const { page } = await openGame(browser, server.origin);
    // A standard-mapping controller whose buttons and stick the test sets.
    await page.evaluate(() => {
      const pad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    const setPad = change => page.evaluate(change => {
      for (const [index, pressed] of change.buttons || []) window.testPad.buttons[index].pressed = pressed;
      if (change.axes) window.testPad.axes = change.axes;
      if (change.gone) window.testPad.connected = false;
    }, change);
    const frame = () => page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const buttons = [
      [0, 'Space'], [1, 'Escape'], [2, 'ShiftLeft'], [4, 'ShiftLeft'], [5, 'ShiftLeft'], [8, 'Tab'], [9, 'Enter'],
      [12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight'],
    ];
    for (const [index, key] of buttons) {
      await setPad({ buttons: [[index, true]] });
      await frame();
      assert.equal(await keyState(page, key), 1, `button ${index}: ${key} down`);
      await setPad({ buttons: [[index, false]] });
      await frame();
      await letGo(page, key, `button ${index}`);
    }
    // The stick: half-way out presses, back inside a third lets go.
    const stick = [
      [[0.6, 0], 'ArrowRight', 1], [[0.4, 0], 'ArrowRight', 1], [[0.3, 0], 'ArrowRight', 0], [[0.45, 0], 'ArrowRight', 0],
      [[-0.7, 0], 'ArrowLeft', 1], [[0, 0], 'ArrowLeft', 0], [[0, -0.5], 'ArrowUp', 1], [[0, 0.9], 'ArrowDown', 1],
      [[0, 0.9], 'ArrowUp', 0],
    ];
    for (const [axes, key, held] of stick) {
      await setPad({ axes: [...axes, 0, 0] });
      await frame();
      if (held) assert.equal(await keyState(page, key), 1, `stick at ${axes}: ${key}`);
      else await letGo(page, key, `stick at ${axes}`);
    }
    // The d-pad and the stick on one arrow: it stays down until both let go.
    await setPad({ buttons: [[13, true]] });
    await frame();
    await setPad({ axes: [0, 0, 0, 0] });
    await frame();
    assert.equal(await keyState(page, 'ArrowDown'), 1, 'the d-pad still holds Down');
    // A controller that goes lets go of what it held.
    await setPad({ gone: true });
    await frame();
    await letGo(page, 'ArrowDown', 'a controller unplugged');
    await page.close();
  });

  test('the end screen shows the console from the top left with the note below it', async () => {
    const { page } = await openGame(browser, server.origin, { viewport: { width: 1280, height: 800 } });
    await bringToMap(page);
    // Esc on the map, then Space through the goodbye box.
    await page.keyboard.down('Escape');
    await pause(300);
    await page.keyboard.up('Escape');
    await waitFor('the end of the game', async () => {
      if (await page.evaluate(() => velmoraPage.ended)) return true;
      await page.keyboard.down('Space');
      await pause(200);
      await page.keyboard.up('Space');
      return false;
    }, 30000, 300);
    await page.screenshot({ path: path.join(shots, 'end-screen.png') });
    const layout = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById('console'));
      const text = range.getBoundingClientRect();
      const note = document.getElementById('status').getBoundingClientRect();
      return { text: text.toJSON(), note: note.toJSON(), content: document.getElementById('console').textContent,
               status: document.getElementById('status').textContent, scroll: document.scrollingElement.scrollHeight,
               newGame: document.getElementById('new-game').getBoundingClientRect().toJSON() };
    });
    await page.close();
    assert.ok(layout.content.trim().length > 0, 'the console is empty');
    assert.ok(layout.text.left <= 24 && layout.text.top <= 24, `the text starts at ${layout.text.left}, ${layout.text.top}`);
    assert.ok(layout.note.top >= layout.text.bottom, 'the note is over the text');
    assert.ok(layout.note.left <= 24 && layout.note.bottom <= 800, 'the note is out of the way or off the screen');
    assert.ok(layout.status.trim().length > 0, 'the note says nothing');
    // The way on, instead of a reload: New game, below the text and on the screen.
    assert.ok(layout.newGame.width > 0 && layout.newGame.top >= layout.text.bottom && layout.newGame.bottom <= 800,
              `New game at ${JSON.stringify(layout.newGame)}`);
  });
});

describe('the page offline', () => {
  // A copy of the site, so that a test can make a new build of it.
  function copySite() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-site-'));
    for (const file of fs.readdirSync(siteDir)) fs.copyFileSync(path.join(siteDir, file), path.join(dir, file));
    return dir;
  }

  test('after one visit the page plays offline, and a new build replaces the old copy', async () => {
    const dir = copySite();
    const site = await serveSite(dir);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', error => errors.push(error.message));
      await page.goto(site.origin + '/');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      const firstCaches = await page.evaluate(() => caches.keys());
      assert.equal(firstCaches.length, 1);

      // The network gone (and the server with it): the page still starts and plays.
      await context.setOffline(true);
      await site.close();
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.mode === '13h' && velmoraPage.firstFrameAt !== null, null,
                                 { timeout: 20000 });
      const first = await page.evaluate(() => velmoraPage.framesDrawn());
      await pause(1500);
      assert.ok(await page.evaluate(() => velmoraPage.framesDrawn()) > first, 'offline, the fire does not move');
      // The page is kept once, and index.html is the same page.
      await page.goto(site.origin + '/index.html');
      await page.waitForFunction(() => document.body.dataset.mode === '13h' && velmoraPage.firstFrameAt !== null, null,
                                 { timeout: 20000 });
      assert.deepEqual(errors, []);

      // A new build (another page script, so another worker): online again,
      // its worker takes over and the old cache goes.
      fs.appendFileSync(path.join(dir, 'velmora_page.js'), '\nwindow.velmoraTestBuild = 2;\n');
      const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
      fs.writeFileSync(path.join(dir, 'sw.js'), worker.replace(/velmora-[0-9a-f]+/, 'velmora-0000000000000002'));
      for (const file of ['velmora_page.js.gz', 'sw.js.gz']) fs.rmSync(path.join(dir, file));
      const again = await serveSite(dir, new URL(site.origin).port);
      await context.setOffline(false);
      try {
        await page.reload();
        await waitFor('the new build\'s cache alone', async () =>
          same(await page.evaluate(() => caches.keys()), ['velmora-0000000000000002']), 20000, 200);
        await page.reload();
        await page.waitForFunction(() => window.velmoraTestBuild === 2 && velmoraPage.firstFrameAt !== null, null,
                                   { timeout: 20000 });
      } finally {
        await again.close();
      }
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
