// Runs the browser tests when everything they need is there, and otherwise
// says what is missing and exits 77, which ctest reports as skipped.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { nodeProblem } from './node_check.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const skipped = 77;

function onPath(name) {
  return (process.env.PATH || '').split(path.delimiter).some(dir => {
    try {
      fs.accessSync(path.join(dir, name), fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  });
}

// A Node.js too old for the driver fails, however much else is missing.
const problem = nodeProblem();
if (problem) {
  console.log(`browser tests failed: ${problem}`);
  process.exit(1);
}

const site = process.env.VELMORA_WEB_SITE || '';
const missing = [];
if (!fs.existsSync(path.join(site, 'velmora.wasm')))
  missing.push(`no web page in ${site || '(VELMORA_WEB_SITE unset)'}: build it with tools/web/build.sh`);
if (!onPath('chromium')) missing.push('no chromium on PATH: apt-get install chromium');
if (!fs.existsSync(path.join(here, 'node_modules', 'playwright-core')))
  missing.push(`no playwright-core: run npm ci in ${here}`);
for (const variable of ['VELMORA_HEADLESS', 'VELMORA_DATA_DIR'])
  if (!process.env[variable] || !fs.existsSync(process.env[variable])) missing.push(`${variable} names nothing`);
if (missing.length > 0) {
  console.log('browser tests skipped:\n  ' + missing.join('\n  '));
  process.exit(skipped);
}

// One file after another: two browsers at once would share the machine's
// time and upset the page's clock. serve.test.mjs needs no browser: it is
// a test of its own (browser_serve).
let failed = false;
for (const file of ['page.test.mjs', 'phone.test.mjs', 'sessions.test.mjs']) {
  const run = spawnSync(process.execPath, ['--test', path.join(here, file)], { stdio: 'inherit' });
  if (run.status !== 0) failed = true;
}
process.exit(failed ? 1 : 0);
