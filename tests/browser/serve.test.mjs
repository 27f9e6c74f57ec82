// tools/web/serve.sh: the gzip copies go out to a browser that takes them,
// with the file's own type, and never a stale copy; revalidation answers
// 304; nothing outside the folder is ever sent; a client that stalls or
// leaves costs a thread for a moment only, and never a traceback; a port in
// use is one line.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

const here = path.dirname(fileURLToPath(import.meta.url));
const serveScript = path.join(here, '..', '..', 'tools', 'web', 'serve.sh');

// Short, so a stalled client's end comes soon; the server's own is longer.
const timeoutSeconds = 1;
let top, site, server, port;
let serverErr = '';
before(async () => {
  // A folder beside the site with a secret in it, and a link out of the site.
  top = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-serve-'));
  site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(top, 'secret.txt'), 'SECRET');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>page</title>');
  fs.writeFileSync(path.join(site, 'velmora.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(site, 'velmora.js'), 'console.log("game");\n'.repeat(200));
  fs.writeFileSync(path.join(site, 'velmora.js.gz'), zlib.gzipSync(fs.readFileSync(path.join(site, 'velmora.js'))));
  fs.writeFileSync(path.join(site, 'stale.css'), 'body { color: red; }');
  fs.writeFileSync(path.join(site, 'stale.css.gz'), zlib.gzipSync('body { color: blue; }'));
  const old = new Date(Date.now() - 60000);
  fs.utimesSync(path.join(site, 'stale.css.gz'), old, old);
  fs.writeFileSync(path.join(site, '.hidden'), 'SECRET');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link-out'));
  // Far more than the sockets between a client and the server hold.
  fs.writeFileSync(path.join(site, 'big.data'), Buffer.alloc(32 << 20, 7));

  const env = { ...process.env, VELMORA_SERVE_TIMEOUT: String(timeoutSeconds) };
  server = spawn(serveScript, [site, '0'], { stdio: ['ignore', 'pipe', 'pipe'], env });
  server.stderr.on('data', chunk => { serverErr += chunk; });
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', chunk => {
      out += chunk;
      const found = /127\.0\.0\.1:(\d+)/.exec(out);
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', status => reject(new Error(`serve.sh ended with ${status}`)));
  });
});
after(() => {
  server?.kill();
  fs.rmSync(top, { recursive: true, force: true });
});

// One request with the path exactly as written (no normalising).
function get(requestPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: requestPath, method, headers }, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

// Resolves true when the socket closes, false if it is still open after ms.
function closedWithin(socket, ms) {
  return new Promise(resolve => {
    if (socket.destroyed) return resolve(true);
    const timer = setTimeout(() => resolve(false), ms);
    socket.on('close', () => { clearTimeout(timer); resolve(true); });
  });
}

// Waits until the server (serve.sh execs python3, so the same process) is
// down to its main thread: every connection's handler has ended.
async function handlersEnded(ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const threads = fs.readdirSync(`/proc/${server.pid}/task`).length;
    if (threads === 1) return true;
    if (Date.now() > end) return false;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

// The server's lines since from, but the probes' own (this test's and the
// last one's, which may come late), once count of them have come and a
// moment more has passed, or after ms: a handler's last line can still be
// in the pipe when its thread has ended.
async function linesSince(from, count, ms = 5000) {
  const lines = () => serverErr.slice(from).trimEnd().split('\n').filter(line => line !== '' && !/"GET \/velmora\.js /.test(line));
  const end = Date.now() + ms;
  while (lines().length < count && Date.now() < end) await new Promise(resolve => setTimeout(resolve, 20));
  await new Promise(resolve => setTimeout(resolve, 100));
  return lines();
}

function connect() {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
    socket.on('error', reject);
  });
}

// Runs serve.sh to its end, or kills it after ms.
function runServe(args, env = {}, ms = 10000) {
  return new Promise(resolve => {
    const child = spawn(serveScript, args, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
    let err = '';
    child.stderr.on('data', chunk => { err += chunk; });
    const timer = setTimeout(() => child.kill(), ms);
    child.on('exit', (status, signal) => { clearTimeout(timer); resolve({ status, signal, err }); });
  });
}

describe('tools/web/serve.sh', () => {
  test('sends the gzip copy only to a browser that takes gzip, and never one older than its file', async () => {
    const plain = fs.readFileSync(path.join(site, 'velmora.js'));
    const cases = [
      ['/velmora.js', 'gzip, deflate, br', 'gzip'],
      ['/velmora.js', 'br;q=1.0, gzip;q=0.8', 'gzip'],
      ['/velmora.js', 'gzip;q=0', undefined],
      ['/velmora.js', undefined, undefined],
      ['/stale.css', 'gzip', undefined],
    ];
    for (const [file, accept, encoding] of cases) {
      const response = await get(file, accept ? { 'Accept-Encoding': accept } : {});
      const what = `${file} with ${accept ?? 'no Accept-Encoding'}`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers['content-encoding'], encoding, what);
      const body = encoding ? zlib.gunzipSync(response.body) : response.body;
      assert.deepEqual(body, fs.readFileSync(path.join(site, file.slice(1))), what);
      assert.equal(Number(response.headers['content-length']), response.body.length, what);
      assert.match(response.headers.vary, /Accept-Encoding/, what);
    }
    const js = await get('/velmora.js', { 'Accept-Encoding': 'gzip' });
    assert.match(js.headers['content-type'], /^text\/javascript/);
    assert.ok(js.body.length < plain.length / 4);
    assert.equal((await get('/velmora.wasm')).headers['content-type'], 'application/wasm');
    const index = await get('/');
    assert.equal(index.status, 200);
    assert.match(index.body.toString(), /<title>page/);
  });

  test('answers a revalidation of an unchanged file with 304 and no body', async () => {
    const first = await get('/velmora.js', { 'Accept-Encoding': 'gzip' });
    assert.ok(first.headers.etag);
    assert.match(first.headers['cache-control'], /no-cache/);
    const again = await get('/velmora.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    // The plain file is another representation with a tag of its own.
    const plain = await get('/velmora.js', { 'If-None-Match': first.headers.etag });
    assert.equal(plain.status, 200);
  });

  test('sends nothing from outside the folder, nor hidden files, nor to other methods', async () => {
    const refused = [
      '/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/sub%2f..%2f..%2fsecret.txt',
      '/link-out', '/.hidden', '/velmora.js%00.html', '/sub', '/missing.js', 'secret.txt', '//etc/passwd',
      '/..\\secret.txt', '/%5c..%5csecret.txt',
    ];
    for (const requestPath of refused) {
      const response = await get(requestPath);
      assert.equal(response.status, 404, requestPath);
      assert.ok(!response.body.includes('SECRET'), requestPath);
    }
    for (const method of ['POST', 'PUT', 'DELETE']) {
      const response = await get('/velmora.js', {}, method);
      assert.notEqual(response.status, 200, method);
      assert.ok(!response.body.includes('game'), method);
    }
  });

  test('closes a connection whose request is not whole in time, and answers others meanwhile', async () => {
    const cases = [
      ['nothing at all', []],
      ['half a request line', ['GET /velmora.js HT']],
      ['a request line and half its headers', ['GET /velmora.js HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Enc']],
      ['a byte now and then, each well within the timeout', ['GET /velmora.js HTTP/1.1\r\n'], 'X'],
      ['half a body', ['POST /velmora.js HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n' + 'x'.repeat(10)]],
      ['a GET with half a body', ['GET /velmora.js HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\nxx']],
    ];
    const stalled = [];
    for (const [name, parts, trickle] of cases) {
      for (let copy = 0; copy < 10; copy++) {
        const socket = await connect();
        socket.on('error', () => {});
        socket.resume();
        for (const part of parts) socket.write(part);
        if (trickle) {
          const drip = setInterval(() => socket.write(trickle), 200);
          socket.on('close', () => clearInterval(drip));
        }
        stalled.push([name, socket]);
      }
    }
    const meanwhile = await get('/velmora.js');
    assert.equal(meanwhile.status, 200);
    const closed = await Promise.all(stalled.map(([, socket]) => closedWithin(socket, 10000 * timeoutSeconds)));
    for (let i = 0; i < stalled.length; i++) {
      if (!closed[i]) stalled[i][1].destroy();
      assert.ok(closed[i], `still open: ${stalled[i][0]}`);
    }
    assert.ok(await handlersEnded(), 'threads left over');
    assert.equal((await get('/velmora.js')).status, 200);
    assert.doesNotMatch(serverErr, /Traceback/);
  });

  test('says nothing of a client that leaves mid-answer, and serves the next', async () => {
    // Each with what the server may say beyond the request's own line.
    const leaves = [
      ['closes after the first bytes', socket => socket.destroy(), []],
      ['resets after the first bytes', socket => socket.resetAndDestroy(), []],
      // Still there but reading no more: the server's write times out.
      ['closes its side and reads no more', socket => socket.end(), [/^127\.0\.0\.1 Request timed out: /]],
    ];
    assert.ok(await handlersEnded(), 'threads left from before');
    const start = serverErr.length;
    for (const [name, leave, others] of leaves) {
      const from = serverErr.length;
      const socket = await connect();
      socket.on('error', () => {});
      socket.write('GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
      await new Promise(resolve => socket.once('data', resolve));
      socket.pause();
      leave(socket);
      const ended = await handlersEnded();
      socket.destroy();
      assert.ok(ended, name);
      const said = await linesSince(from, 1 + others.length);
      assert.match(said[0], /^127\.0\.0\.1 "GET \/big\.data HTTP\/1\.1" 200 -$/, name);
      assert.equal(said.length, 1 + others.length, `${name}: ${said.join(' | ')}`);
      others.forEach((pattern, i) => assert.match(said[1 + i], pattern, name));
      const next = await get('/velmora.js');
      assert.equal(next.status, 200, name);
      assert.equal(next.body.length, fs.statSync(path.join(site, 'velmora.js')).size, name);
    }
    assert.doesNotMatch(serverErr.slice(start), /Traceback/);
  });

  test('refuses a port it cannot have, or a wrong command line, in one line', async () => {
    const cases = [
      ['the port of a running server', [String(port)], {}, 1, new RegExp(`port ${port} is in use`)],
      ['a port past 65535', ['65536'], {}, 2, /port must be a number/],
      ['a timeout that is no number', ['0'], { VELMORA_SERVE_TIMEOUT: 'soon' }, 2, /VELMORA_SERVE_TIMEOUT/],
      ['a timeout of nothing', ['0'], { VELMORA_SERVE_TIMEOUT: '0' }, 2, /VELMORA_SERVE_TIMEOUT/],
    ];
    for (const [name, args, env, status, said] of cases) {
      const run = await runServe([site, ...args], env);
      assert.equal(run.signal, null, `${name}: still running`);
      assert.equal(run.status, status, name);
      assert.match(run.err, said, name);
      assert.equal(run.err.trimEnd().split('\n').length, 1, `${name}: ${run.err}`);
    }
    assert.equal((await get('/')).status, 200);
  });
});
