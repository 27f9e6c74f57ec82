// The check that this Node.js meets the lock file's engines fields, and the
// lock file itself against the Node.js that Debian 12 ships.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { nodeProblem, parseVersion, satisfies, unmetEngines } from './node_check.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const debian12Node = '18.20.4';

describe('engines ranges', () => {
  const cases = [
    // version, range, satisfied (null: a range the check cannot read)
    ['18.20.4', '>=18', true],
    ['18.20.4', '>=20', false],
    ['9.11.2', '>=18', false],  // numbers, not strings: 9 < 18
    ['20.0.0', '>=18.12', true],
    ['18.11.9', '>=18.12', false],
    ['18.12.0', '>=18.12.0', true],
    ['18.99.0', '>18', false],  // >18 is 19.0.0 and above
    ['19.0.0', '>18', true],
    ['18.20.4', '<19', true],
    ['19.0.0', '<19', false],
    ['19.5.0', '<=19', true],
    ['20.0.0', '<=19', false],
    ['18.20.4', '^18.12.0', true],
    ['19.0.0', '^18.12.0', false],
    ['0.3.0', '^0.2.1', false],
    ['18.3.0', '~18.2', false],
    ['18.2.9', '~18.2', true],
    ['18.20.4', '18', true],
    ['19.0.0', '18.x', false],
    ['18.20.4', '^18.19.0 || >=20', true],
    ['18.18.0', '^18.19.0 || >=20', false],
    ['21.1.0', '^18.19.0 || >=20', true],
    ['18.20.4', '>= 18 < 21', true],
    ['22.0.0', '>= 18 < 21', false],
    ['18.20.4', '*', true],
    ['18.20.4', '16 - 20', null],
    ['18.20.4', '>=18.0.0-rc.1', null],
  ];
  for (const [version, range, expected] of cases)
    test(`${version} against ${range}`, () => assert.equal(satisfies(version, range), expected));

  test('versions are read part by part, missing parts left open', () => {
    assert.deepEqual(parseVersion('v18.20.4'), [18, 20, 4]);
    assert.deepEqual(parseVersion('18.x'), [18, null, null]);
    assert.equal(parseVersion('eighteen'), null);
  });
});

describe('the lock file', () => {
  const lock = JSON.parse(fs.readFileSync(path.join(here, 'package-lock.json'), 'utf8'));
  const manifest = JSON.parse(fs.readFileSync(path.join(here, 'package.json'), 'utf8'));

  test(`every package in it runs on Debian 12's Node.js ${debian12Node}`, () => {
    assert.deepEqual(unmetEngines(lock, debian12Node), []);
  });

  test('package.json asks no less of Node.js than the packages it locks', () => {
    const ours = manifest.engines.node;
    for (const [key, entry] of Object.entries(lock.packages)) {
      const range = entry.engines?.node;
      if (key === '' || !range) continue;
      // The lowest version ours admits must be one the package admits too.
      const lowest = ours.replace(/^>=\s*/, '');
      assert.equal(satisfies(lowest, range), true, `${key} needs node ${range}, package.json says ${ours}`);
    }
  });

  test('names each package that needs more, in one line', () => {
    const old = { name: 't', packages: { '': { engines: { node: '>=18' } },
      'node_modules/driver': { version: '2.0.0', engines: { node: '>=20' } },
      'node_modules/driver/node_modules/helper': { version: '1.1.0', engines: { node: '>=22' } },
      'node_modules/plain': { version: '1.0.0' } } };
    assert.deepEqual(unmetEngines(old, '18.20.4'), ['driver 2.0.0 needs node >=20', 'helper 1.1.0 needs node >=22']);
  });
});

describe('node_check.mjs run by itself', () => {
  const run = lockText => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-node-check-'));
    try {
      const lockFile = path.join(dir, 'package-lock.json');
      if (lockText !== null) fs.writeFileSync(lockFile, lockText);
      return spawnSync(process.execPath, [path.join(here, 'node_check.mjs'), lockFile], { encoding: 'utf8' });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  };
  const lockNeeding = range => JSON.stringify({ name: 't', lockfileVersion: 3,
    packages: { 'node_modules/driver': { version: '9.0.0', engines: { node: range } } } });

  test('fails with one line naming the package when this Node.js is too old', () => {
    const result = run(lockNeeding('>=999'));
    assert.equal(result.status, 1);
    assert.equal(result.stdout, '');
    assert.match(result.stderr, /^velmora: Node\.js [0-9.]+ is too old for .*driver 9\.0\.0 needs node >=999.*\n$/);
    assert.equal(result.stderr.split('\n').length, 2);
  });

  test('says nothing and passes when this Node.js is new enough', () => {
    const result = run(lockNeeding('>=1'));
    assert.deepEqual([result.status, result.stdout, result.stderr], [0, '', '']);
  });

  test('fails on a lock file it cannot read', () => {
    const result = run(null);
    assert.equal(result.status, 1);
    assert.match(result.stderr, /^velmora: .*package-lock\.json: cannot be read/);
  });

  test('the real lock file passes on this Node.js exactly when nodeProblem says so', () => {
    const result = spawnSync(process.execPath, [path.join(here, 'node_check.mjs')], { encoding: 'utf8' });
    assert.equal(result.status, nodeProblem() === null ? 0 : 1);
  });
});
