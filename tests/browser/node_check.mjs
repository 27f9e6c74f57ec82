// Says in one line, and exits 1, when this Node.js is older than the lock
// file's packages need (their engines fields, ours included): an old Node.js
// otherwise shows up only as a driver's error in the middle of a test.
//   node node_check.mjs [LOCK_FILE]
// Written for any Node.js, however old: no syntax newer than Node 12's.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// [major, minor, patch] of "18", "18.20", "v18.20.4"; a missing part is null.
export function parseVersion(text) {
  const match = /^v?(\d+)(?:\.(\d+|x|\*))?(?:\.(\d+|x|\*))?$/.exec(text.trim());
  if (!match) return null;
  return [1, 2, 3].map(i => (match[i] === undefined || !/^\d+$/.test(match[i]) ? null : Number(match[i])));
}

function compare(a, b) {
  for (let i = 0; i < 3; ++i) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

const filled = v => v.map(part => (part === null ? 0 : part));

// The bounds one comparator sets: [lowest, highest-exclusive], either may be
// null for none. A partial version ("18", "18.2") stands for all it covers.
function bounds(comparator) {
  const match = /^(>=|<=|>|<|=|\^|~)?\s*(.+)$/.exec(comparator);
  if (!match) return null;
  if (match[2] === '*' || match[2] === 'x') return [null, null];
  const version = parseVersion(match[2]);
  if (!version) return null;
  const low = filled(version);
  // The first version past everything the partial version covers.
  const past = partIndex => {
    const v = filled(version).slice();
    v[partIndex] += 1;
    for (let i = partIndex + 1; i < 3; ++i) v[i] = 0;
    return v;
  };
  const known = version.filter(part => part !== null).length;
  const pastAll = known === 3 ? null : past(known - 1);
  switch (match[1] || '=') {
    case '>=': return [low, null];
    case '>': return known === 3 ? [past(2), null] : [pastAll, null];
    case '<': return [null, low];
    case '<=': return [null, known === 3 ? past(2) : pastAll];
    case '=': return [low, known === 3 ? past(2) : pastAll];
    case '~': return [low, past(Math.min(known, 2) - 1)];
    case '^': {
      const first = low.findIndex(part => part !== 0);
      return [low, past(first === -1 ? known - 1 : Math.min(first, known - 1))];
    }
  }
  return null;
}

// Whether the version satisfies the range (comparators joined by spaces
// and "||"); null when the range is not one this reads.
export function satisfies(versionText, range) {
  const version = filled(parseVersion(versionText) || [null, null, null]);
  let readable = true;
  const met = range.split('||').some(alternative => {
    const comparators = alternative.trim().replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/).filter(Boolean);
    if (comparators.length === 0) return true;
    const all = comparators.map(bounds);
    if (all.some(b => b === null)) {
      readable = false;
      return false;
    }
    return all.every(b => (b[0] === null || compare(version, b[0]) >= 0) && (b[1] === null || compare(version, b[1]) < 0));
  });
  if (!readable && !met) return null;
  return met;
}

// The lock file's packages whose engines.node this version does not meet,
// as "NAME VERSION needs node RANGE" (or "cannot read" for a range).
export function unmetEngines(lock, versionText) {
  const unmet = [];
  const packages = lock.packages || {};
  for (const key of Object.keys(packages)) {
    const entry = packages[key];
    const range = entry.engines && entry.engines.node;
    if (typeof range !== 'string') continue;
    const name = key === '' ? lock.name || 'the tests' : key.replace(/^.*node_modules\//, '');
    const verdict = satisfies(versionText, range);
    if (verdict === true) continue;
    unmet.push(`${name}${entry.version ? ' ' + entry.version : ''} ${verdict === null ? 'has an engines field this cannot read:' : 'needs'} node ${range}`);
  }
  return unmet;
}

const here = path.dirname(fileURLToPath(import.meta.url));

// The one line for this Node.js and lock file, or null when all is met.
export function nodeProblem(lockFile = path.join(here, 'package-lock.json'), versionText = process.versions.node) {
  let lock;
  try {
    lock = JSON.parse(fs.readFileSync(lockFile, 'utf8'));
  } catch (error) {
    return `${lockFile}: cannot be read: ${error.message}`;
  }
  const unmet = unmetEngines(lock, versionText);
  if (unmet.length === 0) return null;
  return `Node.js ${versionText} is too old for ${lockFile} (${unmet.join('; ')}): install a newer Node.js, or pin packages that run on this one`;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const problem = nodeProblem(process.argv[2]);
  if (problem) {
    console.error(`velmora: ${problem}`);
    process.exit(1);
  }
}
