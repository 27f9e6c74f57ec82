// The page around the game: the canvas, the text console, the keyboard, the
// touch controls, game controllers, and the frame shown at each animation
// frame. The game's own clock runs inside velmora.wasm; requestAnimationFrame
// only shows the newest frame it made, and only when its picture changed.
'use strict';

// event.code to the game's key codes: set-1 make codes, +128 for the keys
// a PC keyboard sends after 0xE0. Letters and digits follow the keyboard's rows.
const velmoraKeyCodes = (() => {
  const codes = {
    Escape: 0x01, Minus: 0x0c, Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f,
    BracketLeft: 0x1a, BracketRight: 0x1b, Enter: 0x1c, ControlLeft: 0x1d,
    Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2a, Backslash: 0x2b,
    Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37,
    AltLeft: 0x38, Space: 0x39, CapsLock: 0x3a, NumLock: 0x45, ScrollLock: 0x46,
    Numpad7: 0x47, Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4a,
    Numpad4: 0x4b, Numpad5: 0x4c, Numpad6: 0x4d, NumpadAdd: 0x4e,
    Numpad1: 0x4f, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
    IntlBackslash: 0x56, F11: 0x57, F12: 0x58,
    NumpadEnter: 0x9c, ControlRight: 0x9d, NumpadDivide: 0xb5, PrintScreen: 0xb7,
    AltRight: 0xb8, Home: 0xc7, ArrowUp: 0xc8, PageUp: 0xc9, ArrowLeft: 0xcb,
    ArrowRight: 0xcd, End: 0xcf, ArrowDown: 0xd0, PageDown: 0xd1, Insert: 0xd2,
    Delete: 0xd3, MetaLeft: 0xdb, MetaRight: 0xdc, ContextMenu: 0xdd,
  };
  const rows = [['QWERTYUIOP', 0x10], ['ASDFGHJKL', 0x1e], ['ZXCVBNM', 0x2c]];
  for (const [letters, first] of rows)
    [...letters].forEach((letter, i) => { codes['Key' + letter] = first + i; });
  [...'1234567890'].forEach((digit, i) => { codes['Digit' + digit] = 0x02 + i; });
  for (let i = 1; i <= 10; ++i) codes['F' + i] = 0x3a + i;
  return codes;
})();

// Game controllers as the window maps them, by the standard mapping's
// button numbers: the d-pad is the arrows, A Space, B Esc, X and the
// shoulders Left Shift, Back Tab, Start Enter.
const velmoraPadButtons = [
  [12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight'],
  [0, 'Space'], [1, 'Escape'], [2, 'ShiftLeft'], [4, 'ShiftLeft'], [5, 'ShiftLeft'], [8, 'Tab'], [9, 'Enter'],
];
// The keys the touch controls and the controllers can hold.
const velmoraHeldKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Space', 'Escape', 'Enter', 'Tab', 'ShiftLeft'];

// Sessions: the game records each one into a folder the browser keeps in its
// own storage (IndexedDB), in the window's format. Continue goes on with the
// newest one, New game starts afresh; either is chosen on the end screen or
// over the intro, and carried over the reload that starts it.
const velmoraSessions = (() => {
  const folder = '/sessions';
  const choiceKey = 'velmora-start';
  const choice = sessionStorage.getItem(choiceKey);
  sessionStorage.removeItem(choiceKey);
  const panel = document.getElementById('sessions');
  const status = document.getElementById('status');
  let queued = null, last = Promise.resolve();

  // What the game wrote, into the browser's storage: one sync at a time, and
  // at most one more asked for meanwhile.
  function keep() {
    if (queued) return queued;
    queued = last.then(() => new Promise(resolve => {
      queued = null;
      FS.syncfs(false, error => {
        if (error) console.warn(`the sessions were not kept: ${error}`);
        resolve();
      });
    }));
    last = queued;
    return queued;
  }

  function stored() {
    try {
      return FS.readdir(folder).filter(name => /^session-.*\.keys$/.test(name));
    } catch {
      return [];
    }
  }

  async function restart(how) {
    panel.hidden = true;
    sessionStorage.setItem(choiceKey, how);
    await keep();
    location.reload();
  }

  function offer(canContinue, onNewGame) {
    document.getElementById('continue').hidden = !canContinue;
    document.getElementById('continue').onclick = () => {
      // The intro this page began is no game to come back to.
      if (!velmoraPage.ended) Module._velmora_discard_session();
      restart('continue');
    };
    document.getElementById('new-game').onclick = onNewGame;
    panel.hidden = false;
  }

  // Before the game starts: the stored sessions into the file system, and
  // Continue offered over the intro when there is a game to continue.
  function mount() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('velmora-sessions');
    FS.syncfs(true, error => {
      if (error) console.warn(`no stored sessions: ${error}`);
      if (choice === null && stored().length > 0) offer(true, () => { panel.hidden = true; });
      removeRunDependency('velmora-sessions');
    });
  }
  if (choice === 'continue') status.textContent = 'Continuing your last game...';
  window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') keep(); });
  document.addEventListener('visibilitychange', () => { if (document.hidden && typeof FS !== 'undefined') keep(); });

  // The end screen: what happened, and the way on.
  function gameEnded(exitStatus) {
    const diverged = exitStatus === 4;
    status.textContent = diverged
      ? 'Your last game plays differently in this version of Velmora and cannot be continued.'
      : 'Thank you for playing.';
    offer(!diverged && stored().length > 0, () => restart('new'));
  }

  return { continuing: choice === 'continue', mount, keep, gameEnded };
})();

var Module = (() => {
  const body = document.body;
  const canvas = document.getElementById('screen');
  const consoleText = document.getElementById('console');
  const status = document.getElementById('status');
  const help = document.getElementById('help');
  const dpad = document.getElementById('dpad');
  const buttons = document.getElementById('buttons');
  const escape = document.getElementById('escape');
  const controlButtons = [...document.querySelectorAll('.touch button')];
  const context = canvas.getContext('2d', { alpha: false });
  let frame = null;  // an ImageData over the game's pixels at the canvas's size
  let factor = 0;  // the whole multiple inside the scale, for the tests
  let running = false;

  // What the tests and the figures read; the game never looks at it.
  const page = {
    firstFrameAt: null,  // performance.now() when the first frame was shown
    ended: false,
    handOverFrame: null,  // a continued session's frame where the player took over
    exitStatus: null,
    keyState: code => Module._velmora_key_state(code),
    refreshesWaited: () => Module._velmora_refreshes_waited(),
    framesPresented: () => Module._velmora_frames_presented(),
    framesDrawn: () => Module._velmora_frames_drawn(),
    heroCell: () => [Module._velmora_hero_column(), Module._velmora_hero_row()],
    factor: () => factor,
    // The frame last drawn, 320 x 200 RGBA, before the scale.
    frameRgba: () => Module.HEAPU8.slice(Module._velmora_frame_colours(), Module._velmora_frame_colours() + 320 * 200 * 4),
  };
  window.velmoraPage = page;

  // The picture: the largest 4:3 box that the room allows, its canvas at
  // the screen's own pixels. On a touch screen the controls take the rest,
  // where the thumbs are: along the bottom when the screen stands, at either
  // side when it lies, and Esc alone above them.
  let viewOrigin = { x: 0, y: 0 };  // the safe area's top left: layout() works inside it
  function place(element, x, y, w, h) {
    x += viewOrigin.x;
    y += viewOrigin.y;
    Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
  }

  // The part of the viewport no notch, rounded corner or home bar covers.
  const safeAreaProbe = document.getElementById('safe-area');
  function safeView() {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const inset = getComputedStyle(safeAreaProbe);
    const top = parseFloat(inset.paddingTop) || 0, right = parseFloat(inset.paddingRight) || 0;
    const bottom = parseFloat(inset.paddingBottom) || 0, left = parseFloat(inset.paddingLeft) || 0;
    return { x: left, y: top, w: Math.max(1, vw - left - right), h: Math.max(1, vh - top - bottom) };
  }

  function placeDpad(x, y, w, h) {
    const side = Math.max(96, Math.min(w - 16, h - 16, 190));
    place(dpad, x + (w - side) / 2, y + (h - side) / 2, side, side);
  }

  function layout() {
    const view = safeView();
    viewOrigin = { x: view.x, y: view.y };
    const vw = view.w, vh = view.h;
    let room;
    if (body.dataset.touch === undefined) {
      // The key help wraps in a narrow window rather than being cut: the
      // lines it takes at this width come off the picture's room.
      Object.assign(help.style, { width: '', height: 'auto' });
      const helpHeight = Math.min(vh / 2, Math.max(20, Math.ceil(help.getBoundingClientRect().height)));
      room = { x: 0, y: 0, w: vw, h: Math.max(1, vh - helpHeight) };
      place(help, 0, vh - helpHeight, vw, helpHeight);
      help.style.width = '';
    } else if (vh >= vw) {
      // The band the thumbs reach, and a row above it for Esc.
      const band = 230, escRow = 60;
      const h = Math.max(1, Math.min(vw * 3 / 4, vh - band - escRow));
      room = { x: 0, y: 0, w: vw, h };
      const half = vw / 2;
      placeDpad(0, vh - band, half, band);
      place(buttons, half, vh - band, vw - half, band);
      place(escape, vw - 96, vh - band - escRow, 96, escRow);
    } else {
      // Columns as narrow as the d-pad and the Space button allow, so that
      // the picture lying is never smaller than standing.
      const narrowest = 112, escRow = 72;
      const side = Math.max(narrowest, (vw - vh * 4 / 3) / 2);
      room = { x: side, y: 0, w: Math.max(1, vw - 2 * side), h: vh };
      place(escape, 0, 0, side, escRow);
      placeDpad(0, escRow, side, vh - escRow);
      place(buttons, vw - side, 0, side, vh);
    }
    placePicture(room);
    placeFullscreenButton();
  }

  // The picture's box in whole device pixels, exactly 4:3 (a multiple of 4
  // wide) and on device pixel edges, so that at a ratio such as 1.25 or
  // 2.75 the browser neither rounds its rows nor refits its columns. Layout
  // keeps lengths in 64ths of a CSS pixel, which such a ratio cannot meet:
  // the box is laid out a device pixel to the CSS pixel and scaled down,
  // since a transform keeps its numbers exact.
  function placePicture(room) {
    const dpr = window.devicePixelRatio || 1;
    const x0 = Math.ceil((viewOrigin.x + room.x) * dpr), y0 = Math.ceil((viewOrigin.y + room.y) * dpr);
    const roomWidth = Math.floor((viewOrigin.x + room.x + room.w) * dpr) - x0;
    const roomHeight = Math.floor((viewOrigin.y + room.y + room.h) * dpr) - y0;
    const width = Math.max(4, 4 * Math.floor(Math.min(roomWidth, roomHeight * 4 / 3) / 4)), height = width * 3 / 4;
    const left = x0 + Math.floor((roomWidth - width) / 2), top = y0 + Math.floor((roomHeight - height) / 2);
    Object.assign(canvas.style, {
      left: '0px', top: '0px', width: `${width}px`, height: `${height}px`,
      transformOrigin: '0 0', transform: `scale(${1 / dpr}) translate(${left}px, ${top}px)` });
    pendingSize = [width, height];
    if (running && (width !== canvas.width || height !== canvas.height)) setPictureSize(width, height);
  }
  let pendingSize = [320, 240];

  // Full screen from a corner (or, standing, a gap) that neither the
  // picture nor a control covers; none where the browser has no full screen,
  // the page already is, or no place is free (a window the picture fills,
  // where F11 does it).
  const fullscreenButton = document.getElementById('fullscreen');
  function placeFullscreenButton() {
    delete body.dataset.fullscreenOffered;
    if (!document.fullscreenEnabled || matchMedia('(display-mode: fullscreen)').matches) return;
    const view = safeView(), side = 44, margin = 6;
    const taken = [canvas, dpad, ...buttons.children, escape, help].map(element => element.getBoundingClientRect())
      .filter(box => box.width > 0 && box.height > 0);
    const spots = [
      [view.x + view.w - side - margin, view.y + margin], [view.x + margin, view.y + margin],
      [view.x + view.w - side - margin, view.y + view.h - side - margin], [view.x + margin, view.y + view.h - side - margin],
    ];
    // Standing, the corners are the picture's and the controls': the left
    // end of Esc's row is free.
    const escapeRow = escape.getBoundingClientRect();
    if (escapeRow.height > 0) spots.push([view.x + margin, escapeRow.top + (escapeRow.height - side) / 2]);
    const free = ([x, y]) => taken.every(box => x + side <= box.left || box.right <= x || y + side <= box.top || box.bottom <= y);
    const spot = spots.find(free);
    if (!spot) return;
    Object.assign(fullscreenButton.style, { left: `${spot[0]}px`, top: `${spot[1]}px` });
    body.dataset.fullscreenOffered = '';
  }
  fullscreenButton.addEventListener('click', () => {
    const request = document.fullscreenElement ? document.exitFullscreen()
      : document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    request.catch(error => console.warn(`no full screen: ${error}`)).finally(() => canvas.focus());
  });
  document.addEventListener('fullscreenchange', layout);

  // The screen stays awake while the game runs: a player reading a text box
  // touches nothing for a while. The lock goes with the page's visibility
  // and is asked for again when the page comes back.
  let wakeLock = null;
  function keepAwake() {
    if (!running || document.hidden || wakeLock !== null || !navigator.wakeLock) return;
    wakeLock = 'asked';
    navigator.wakeLock.request('screen').then(lock => {
      wakeLock = lock;
      lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      if (!running) letSleep();
    }, error => {
      wakeLock = null;
      console.warn(`the screen may sleep: ${error}`);
    });
  }
  function letSleep() {
    const lock = wakeLock;
    wakeLock = null;
    if (lock && lock !== 'asked') lock.release().catch(() => {});
  }
  document.addEventListener('visibilitychange', () => { if (!document.hidden) keepAwake(); });

  // The canvas at the screen's own pixels, drawn 1:1; a screen larger than
  // the game draws gets the largest 4:3 picture it does, stretched.
  function setPictureSize(width, height) {
    const most = Math.min(1, Module._velmora_max_picture_width() / width, Module._velmora_max_picture_height() / height);
    if (most < 1) [width, height] = [Math.floor(width * most / 4) * 4, Math.floor(width * most / 4) * 3];
    if (!Module._velmora_set_picture_size(width, height)) return;
    canvas.width = width;
    canvas.height = height;
    factor = Module._velmora_factor();
    frame = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, Module._velmora_frame_pixels(), width * height * 4),
                          width, height);
  }

  function drawFrame() {
    if (running && Module._velmora_render_frame()) {
      const first = Module._velmora_first_drawn_row(), last = Module._velmora_last_drawn_row();
      context.putImageData(frame, 0, 0, 0, first, canvas.width, last - first + 1);
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
    }
  }

  function show() {
    pollGamepads();
    drawFrame();
    requestAnimationFrame(show);
  }

  // Browser shortcuts (Ctrl+R, the function keys) stay the browser's; every
  // other key the game knows stays on the page, so arrows and Space never scroll it.
  function keepFromBrowser(event) {
    return !event.ctrlKey && !event.metaKey && !/^F\d+$/.test(event.code);
  }

  function onKey(event) {
    if (!running) return;
    if (event.code === 'Pause') {
      if (event.type === 'keydown') Module._velmora_pause_key();
      event.preventDefault();
      return;
    }
    const code = velmoraKeyCodes[event.code];
    if (code === undefined) return;
    if (keepFromBrowser(event)) event.preventDefault();
    Module._velmora_key(code, event.type === 'keydown' ? 1 : 0);
  }

  // Touch and controllers hold keys as sources of their own (0 the touch
  // controls, 1 to 3 the controllers): a key is let go when its last holder lets go.
  function hold(name, source, held) {
    if (running) Module._velmora_hold_key(velmoraKeyCodes[name], source, held ? 1 : 0);
  }

  // Each finger holds at most one key: the button it went down on, or the
  // d-pad's arm it is over now, so a finger sliding round the pad turns.
  const fingers = new Map();  // pointerId -> key name or null
  function dpadArrow(event) {
    const box = dpad.getBoundingClientRect();
    const dx = event.clientX - (box.left + box.width / 2), dy = event.clientY - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < box.width * 0.12) return null;
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'ArrowLeft' : 'ArrowRight';
    return dy < 0 ? 'ArrowUp' : 'ArrowDown';
  }
  const armKeys = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
  function touchChanged() {
    const held = new Set(fingers.values());
    for (const name of velmoraHeldKeys) hold(name, 0, held.has(name));
    for (const arm of dpad.children) arm.classList.toggle('held', held.has(armKeys[arm.dataset.arrow]));
    for (const button of controlButtons) button.classList.toggle('held', held.has(button.dataset.key));
  }
  function fingerDown(event, name) {
    event.preventDefault();
    if (event.currentTarget.setPointerCapture) {
      try { event.currentTarget.setPointerCapture(event.pointerId); } catch {}
    }
    fingers.set(event.pointerId, name);
    touchChanged();
  }
  function fingerUp(event) {
    if (!fingers.has(event.pointerId)) return;
    fingers.delete(event.pointerId);
    touchChanged();
  }
  dpad.addEventListener('pointerdown', event => fingerDown(event, dpadArrow(event)));
  dpad.addEventListener('pointermove', event => {
    if (!fingers.has(event.pointerId)) return;
    const name = dpadArrow(event);
    if (fingers.get(event.pointerId) === name) return;
    fingers.set(event.pointerId, name);
    touchChanged();
  });
  for (const button of controlButtons)
    button.addEventListener('pointerdown', event => fingerDown(event, button.dataset.key));
  for (const element of [dpad, ...controlButtons])
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) element.addEventListener(type, fingerUp);
  refuseGestures();

  // No gesture zooms, scrolls, pulls to refresh or opens a long-press menu.
  // A touch that lands on the game or its controls is refused at once (a
  // non-passive touchstart, which unlike touch-action: none does not hold
  // the page's timers back); elsewhere a second finger and any slide are.
  // A page button or link among them keeps its tap, which a refused
  // touchstart would turn into no click at all.
  function refuseGestures() {
    const onGame = target => target instanceof Element && target.closest('#stage, .touch') !== null &&
                             target.closest('a, input, button:not(.touch button)') === null;
    document.addEventListener('touchstart', event => {
      if (onGame(event.target) || event.touches.length > 1) event.preventDefault();
    }, { passive: false });
    document.addEventListener('touchmove', event => event.preventDefault(), { passive: false });
    document.addEventListener('contextmenu', event => event.preventDefault());
    document.addEventListener('selectstart', event => event.preventDefault());
    document.addEventListener('dblclick', event => event.preventDefault());
  }

  // The controls show on a touch screen, and wherever a touch is first seen.
  function touchSeen() {
    if (body.dataset.touch !== undefined) return;
    body.dataset.touch = '';
    layout();
  }
  if (matchMedia('(pointer: coarse)').matches || matchMedia('(hover: none)').matches) body.dataset.touch = '';
  window.addEventListener('touchstart', touchSeen, { passive: true, capture: true });
  window.addEventListener('pointerdown', event => { if (event.pointerType === 'touch') touchSeen(); }, true);

  // Controllers are read at every animation frame; the stick presses an
  // arrow half-way out and lets go only back inside a third, as in the window.
  const pads = [];  // per slot: the stick's four arrows, or undefined
  let padsSeen = false;
  window.addEventListener('gamepadconnected', () => { padsSeen = true; });
  function pollGamepads() {
    if (!padsSeen || !running || !navigator.getGamepads) return;
    const connected = navigator.getGamepads();
    for (let slot = 0; slot < 3; ++slot) {
      const pad = connected[slot];
      if (!pad || !pad.connected) {
        if (pads[slot]) Module._velmora_release_source(slot + 1);
        pads[slot] = undefined;
        continue;
      }
      const stick = pads[slot] || (pads[slot] = [false, false, false, false]);
      const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
      [-x, x, -y, y].forEach((out, i) => { stick[i] = stick[i] ? out > 1 / 3 : out >= 0.5; });
      const held = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'].filter((_, i) => stick[i]));
      for (const [index, name] of velmoraPadButtons) if (pad.buttons[index]?.pressed) held.add(name);
      for (const name of velmoraHeldKeys) hold(name, slot + 1, held.has(name));
    }
  }

  // A key let go while the page had no focus sends no keyup here.
  function releaseAll() {
    if (!running) return;
    Module._velmora_release_all_keys();
    fingers.clear();
    touchChanged();
    pads.length = 0;
  }

  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  // A new device pixel ratio (zoom, another monitor) changes the factor.
  (function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      layout();
      watchRatio();
    }, { once: true });
  })();
  layout();

  // The game starts under the offline worker where there is one, so that
  // its files come through the worker's cache and a first visit loads each
  // of them once: the worker fills its cache, takes the page over, and only
  // then is velmora.js fetched. Without a worker (or when it is slow to
  // come) the game loads as any page loads its scripts.
  function loadGame() {
    if (document.getElementById('game')) return;
    if (typeof WebAssembly !== 'object') {
      velmoraFail('This browser runs no WebAssembly, which the game is made of: open the page in a current browser, or allow WebAssembly in this one.');
      return;
    }
    const script = document.createElement('script');
    script.id = 'game';
    script.src = 'velmora.js';
    document.body.appendChild(script);
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    const startedUnder = navigator.serviceWorker.controller;
    if (startedUnder) loadGame();
    else setTimeout(loadGame, 5000);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!document.getElementById('game')) {
        loadGame();
      } else if (startedUnder && !running) {
        // A new build's worker took over while this build's files were still
        // loading: start again, with the new build's files alone.
        location.reload();
      }
    });
    navigator.serviceWorker.register('sw.js').catch(error => {
      console.warn(`no offline copy: ${error}`);
      loadGame();
    });
  } else {
    loadGame();
  }

  // The game shown and given the page's input: at once, or once a session
  // continued has replayed unseen.
  function startShowing() {
    if (running) return;
    running = true;
    setPictureSize(...pendingSize);
    canvas.focus();
    requestAnimationFrame(show);
    keepAwake();
  }

  return {
    preRun: [velmoraSessions.mount],
    onRuntimeInitialized() {
      if (!velmoraSessions.continuing) startShowing();
    },
    keepSessions: velmoraSessions.keep,
    continueSession: velmoraSessions.continuing,
    // The replay's end: the frame it reached, standing at the end of refresh
    // frameRefresh (-1 when there was nothing to replay), as the tests
    // compare it.
    handedOver(frameRefresh) {
      startShowing();
      drawFrame();
      page.handOverFrame = page.frameRgba();
      page.handOverRefresh = frameRefresh;
      page.heroAtHandOver = page.heroCell();
    },
    // Before the game runs only its code can abort it: velmora.wasm did not
    // come or did not compile.
    onAbort(what) {
      if (!running) velmoraFileFailed('velmora.wasm');
      else velmoraErrorFailed(what);
    },
    showMode(mode13h) {
      body.dataset.mode = mode13h ? '13h' : 'text';
      if (mode13h) {
        layout();
        canvas.focus();
      }
    },
    consoleWrite(text) {
      consoleText.textContent += text;
    },
    gameEnded(exitStatus) {
      releaseAll();
      running = false;
      letSleep();
      page.ended = true;
      page.exitStatus = exitStatus;
      body.dataset.ended = '';
      velmoraSessions.gameEnded(exitStatus);
    },
    print(text) { consoleText.textContent += text + '\n'; },
    printErr(text) { console.warn(text); },
  };
})();
