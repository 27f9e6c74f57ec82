// The page around the game: the canvas, the text console, the keyboard and
// the frame shown at each animation frame. The game's own clock runs inside
// velmora.wasm; requestAnimationFrame only shows the newest frame it made.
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

var Module = (() => {
  const body = document.body;
  const canvas = document.getElementById('screen');
  const consoleText = document.getElementById('console');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  let frame = null;  // an ImageData over the game's pixel buffer
  let running = false;

  // What the tests and the figures read; the game never looks at it.
  const page = {
    firstFrameAt: null,  // performance.now() when the first frame was shown
    ended: false,
    exitStatus: null,
    keyState: code => Module._velmora_key_state(code),
    refreshesWaited: () => Module._velmora_refreshes_waited(),
    heroCell: () => [Module._velmora_hero_column(), Module._velmora_hero_row()],
  };
  window.velmoraPage = page;

  function show() {
    if (running && Module._velmora_render_frame()) {
      if (frame === null) {
        const pixels = Module._velmora_frame_pixels();
        frame = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, 320 * 200 * 4), 320, 200);
      }
      context.putImageData(frame, 0, 0);
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
    }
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

  // A key let go while the page had no focus sends no keyup here.
  function releaseAll() {
    if (running) Module._velmora_release_all_keys();
  }

  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });

  return {
    onRuntimeInitialized() {
      running = true;
      canvas.focus();
      requestAnimationFrame(show);
    },
    showMode(mode13h) {
      body.dataset.mode = mode13h ? '13h' : 'text';
      if (mode13h) canvas.focus();
    },
    consoleWrite(text) {
      consoleText.textContent += text;
    },
    gameEnded(exitStatus) {
      running = false;
      page.ended = true;
      page.exitStatus = exitStatus;
      body.dataset.ended = '';
      status.textContent = 'Reload the page to play again.';
    },
    print(text) { consoleText.textContent += text + '\n'; },
    printErr(text) { console.warn(text); },
  };
})();
