#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 for playing and measuring it locally.

  serve.py SITE_DIR PORT

Only GET and HEAD of regular files inside SITE_DIR: a path that leaves the
folder (dot-dot, a link pointing out, an encoded slash or NUL) is a 404.
When the browser accepts gzip and FILE.gz is beside FILE and not older, the
compressed copy goes out with Content-Encoding: gzip. Every answer carries an
ETag and says no-cache, so a browser revalidates (304) instead of loading
again, and the page's offline worker sees a new build at once.

A client has TIMEOUT seconds (10, or VELMORA_SERVE_TIMEOUT) for the whole
head of its request, and every write of an answer must go through within
TIMEOUT too; past that its connection is closed, so a half-sent request
holds no thread for long. A client that leaves mid-answer, or sends nothing
at all before its timeout (browsers open spare connections), is ordinary and
says nothing; any other fault of one connection is one line on stderr.

Status 2 for a wrong command line, 1 when the port cannot be had (in use,
or refused), each with one line on stderr.
"""
import email.utils
import errno
import http.server
import io
import os
import sys
import time
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
}


def accepts_gzip(header):
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        if name.strip().lower() not in ('gzip', '*'):
            continue
        quality = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key.strip().lower() == 'q':
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if quality > 0:
            return True
    return False


class HeadReader(io.RawIOBase):
    """The connection's reads, failing once the request's head is overdue.

    A per-read timeout alone lets a client that sends a byte now and then
    hold its thread for ever."""

    def __init__(self, connection, timeout):
        super().__init__()
        self.connection = connection
        self.timeout = timeout
        self.start()

    def start(self):
        self.deadline = time.monotonic() + self.timeout
        self.received = 0

    def readable(self):
        return True

    def readinto(self, buffer):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError('no whole request head in %g s' % self.timeout)
        self.connection.settimeout(left)
        try:
            count = self.connection.recv_into(buffer)
            self.received += count
            return count
        finally:
            self.connection.settimeout(self.timeout)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'velmora-serve'
    root = ''
    timeout = 10.0

    def setup(self):
        super().setup()
        self.rfile.close()
        self.reader = HeadReader(self.connection, self.timeout)
        self.rfile = io.BufferedReader(self.reader)

    def handle_one_request(self):
        self.reader.start()
        super().handle_one_request()

    def log_error(self, format, *args):
        # Browsers open spare connections they may never send on.
        if args and isinstance(args[0], TimeoutError) and not self.reader.received:
            return
        super().log_error(format, *args)

    def log_message(self, format, *args):  # one quiet line per request
        sys.stderr.write('%s %s\n' % (self.address_string(), format % args))

    def resolve(self):
        """The regular file the request names inside the root, or None."""
        raw = urllib.parse.urlsplit(self.path).path
        if not raw.startswith('/'):
            return None
        # Decoded slashes and NULs never name a file here.
        if '%2f' in raw.lower() or '%5c' in raw.lower() or '%00' in raw:
            return None
        path = urllib.parse.unquote(raw)
        if '\0' in path or '\\' in path:
            return None
        parts = [part for part in path.split('/') if part]
        if any(part in ('.', '..') or part.startswith('.') for part in parts):
            return None
        if path.endswith('/'):
            parts.append('index.html')
        candidate = os.path.realpath(os.path.join(self.root, *parts))
        if os.path.commonpath([candidate, self.root]) != self.root or not os.path.isfile(candidate):
            return None
        return candidate

    def answer(self, with_body):
        file = self.resolve()
        if file is None:
            self.send_error(404)
            return
        sent = file
        encoding = None
        packed = file + '.gz'
        if (accepts_gzip(self.headers.get('Accept-Encoding')) and os.path.isfile(packed)
                and os.path.realpath(packed).startswith(self.root + os.sep)
                and os.stat(packed).st_mtime >= os.stat(file).st_mtime):
            sent, encoding = packed, 'gzip'
        info = os.stat(sent)
        tag = '"%x-%x%s"' % (int(info.st_mtime_ns), info.st_size, '-gz' if encoding else '')
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(file)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(info.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(info.st_mtime, usegmt=True))
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.end_headers()
        if with_body:
            with open(sent, 'rb') as source:
                while True:
                    block = source.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)


class Server(http.server.ThreadingHTTPServer):
    # The default five drops a burst of a page's connections for a second.
    request_queue_size = 128

    def handle_error(self, request, client_address):
        fault = sys.exc_info()[1]
        # A browser that stops a load or closes a tab mid-answer.
        if isinstance(fault, ConnectionError):
            return
        sys.stderr.write('serve.py: %s: %s: %s\n' % (client_address[0], type(fault).__name__, fault))


def bind_fault(port, fault):
    if fault.errno == errno.EADDRINUSE:
        return 'port %d is in use; give another port, or 0 for a free one' % port
    if fault.errno == errno.EACCES:
        return 'port %d is not allowed here; give one from 1024 up, or 0 for a free one' % port
    return 'cannot listen on 127.0.0.1:%d: %s' % (port, fault.strerror or fault)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write('usage: serve.py SITE_DIR PORT\n')
        return 2
    Handler.root = os.path.realpath(sys.argv[1])
    try:
        port = int(sys.argv[2])
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.stderr.write('serve.py: the port must be a number from 0 to 65535\n')
        return 2
    try:
        Handler.timeout = float(os.environ.get('VELMORA_SERVE_TIMEOUT', Handler.timeout))
        if not 0 < Handler.timeout < 1e6:
            raise ValueError
    except ValueError:
        sys.stderr.write('serve.py: VELMORA_SERVE_TIMEOUT must be a number of seconds above 0\n')
        return 2
    try:
        server = Server(('127.0.0.1', port), Handler)
    except OSError as fault:
        sys.stderr.write('serve.py: %s\n' % bind_fault(port, fault))
        return 1
    print('Velmora: open http://127.0.0.1:%d/ (Ctrl+C stops the server)' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
