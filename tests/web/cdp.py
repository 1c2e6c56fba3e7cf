# SPDX-License-Identifier: GPL-3.0-or-later
"""A headless Chromium driven through its DevTools protocol, over a WebSocket
client of our own (the standard library has none), and a local web server.
Only what the page tests need: open a page, run script in it, read its
console, click, and the addresses its pages asked for."""
import base64
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time


class WebSocket:
    """A client WebSocket (RFC 6455): text frames out, text frames in."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((
            'GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n'
            'Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n' % (path, host, port, key)
        ).encode())
        reply = b''
        while b'\r\n\r\n' not in reply:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            reply += chunk
        head, self.buffer = reply.split(b'\r\n\r\n', 1)
        if b' 101 ' not in head.split(b'\r\n')[0]:
            raise ConnectionError('the browser refused the DevTools connection: %r' % head[:200])

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x81])
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 65536:
            head += bytes([0x80 | 126]) + struct.pack('>H', n)
        else:
            head += bytes([0x80 | 127]) + struct.pack('>Q', n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(head + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def receive(self):
        message = b''
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack('>H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('>Q', self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError('the browser closed the DevTools connection')
            if opcode in (0, 1, 2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class Server:
    """Serves folders over HTTP on 127.0.0.1: mounts map a URL prefix to a folder.
    A file with FILE.gz beside it is sent as that, with Content-Encoding:
    gzip, to a browser that takes gzip. Every request's path is kept in
    `requests`, with its Origin and Referer headers; a request under the
    prefix `hang` is never answered (until the server closes)."""

    def __init__(self, mounts, hang=None):
        mounts = sorted(mounts.items(), key=lambda m: -len(m[0]))
        self.requests = []
        self.gzipped = []  # the paths sent as their .gz
        self.closing = threading.Event()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

            def do_GET(self):
                server.requests.append((self.path, self.headers.get('Origin'), self.headers.get('Referer')))
                if hang and self.path.startswith(hang):
                    server.closing.wait()
                    return
                path = self.translate_path(self.path)
                takes_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
                if takes_gzip and os.path.isfile(path) and os.path.isfile(path + '.gz'):
                    with open(path + '.gz', 'rb') as f:
                        body = f.read()
                    self.send_response(200)
                    self.send_header('Content-Type', self.guess_type(path))
                    self.send_header('Content-Encoding', 'gzip')
                    self.send_header('Content-Length', str(len(body)))
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    self.wfile.write(body)
                    server.gzipped.append(self.path)
                    return
                super().do_GET()

            def translate_path(self, path):
                path = path.split('?', 1)[0].split('#', 1)[0]
                for prefix, folder in mounts:
                    if path.startswith(prefix):
                        rest = path[len(prefix):].lstrip('/')
                        return os.path.join(folder, *[p for p in rest.split('/') if p not in ('', '.', '..')])
                return '/nonexistent'

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return 'http://127.0.0.1:%d%s' % (self.port, path)

    def close(self):
        self.closing.set()
        self.httpd.shutdown()
        self.httpd.server_close()


# Chromium's own traffic off: no updates of its components, no sync, no
# metrics or crash reports sent, no safe-browsing lists, no field trials, no
# translation or suggestion services, no first-run pages or default apps. The
# tests reach the local server only.
QUIET = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--metrics-recording-only', '--disable-breakpad', '--disable-crash-reporter', '--no-pings',
    '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--disable-default-apps',
    '--disable-extensions', '--disable-component-extensions-with-background-pages', '--no-first-run',
    '--no-default-browser-check', '--no-service-autorun', '--disable-field-trial-config',
    '--safebrowsing-disable-auto-update', '--password-store=basic', '--use-mock-keychain',
    '--disable-features=Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider,AutofillServerCommunication,'
    'CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions,NetworkTimeServiceQuerying,'
    'PrivacySandboxSettings4,SafeBrowsingBetterTelemetryAcrossReports',
]


class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix='obrana-chromium-')
        self.process = subprocess.Popen(
            [chromium, '--headless=new', '--no-sandbox', '--disable-gpu', '--mute-audio', '--disable-dev-shm-usage',
             '--remote-debugging-port=0', '--user-data-dir=' + self.profile] + QUIET + ['about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and len(open(port_file).read().split('\n')) >= 2):
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError('chromium did not open its DevTools port')
            time.sleep(0.05)
        port, path = open(port_file).read().split('\n')[:2]
        self.ws = WebSocket('127.0.0.1', int(port), path)
        self.next_id = 0
        self.events = []
        # Every address a page of the browser asked for (Network.requestWillBeSent).
        self.requested = []

    def _received(self, message):
        method = message.get('method', '')
        if method == 'Network.requestWillBeSent':
            self.requested.append(message['params']['request']['url'])
        elif not method.startswith('Network.'):
            self.events.append(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply['result']
            self._received(reply)

    def wait_event(self, accept, timeout):
        """The first event (new or kept) that accept() takes, within timeout seconds."""
        deadline = time.time() + timeout
        while True:
            for i, e in enumerate(self.events):
                if accept(e):
                    return self.events.pop(i)
            remaining = deadline - time.time()
            if remaining <= 0:
                return None
            self.ws.sock.settimeout(remaining)
            try:
                self._received(json.loads(self.ws.receive()))
            except socket.timeout:
                return None
            finally:
                self.ws.sock.settimeout(60)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: console lines collected, script run in it."""

    def __init__(self, browser, init_script=''):
        self.browser = browser
        target = browser.call('Target.createTarget', url='about:blank')['targetId']
        self.session = browser.call('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        self.call('Runtime.enable')
        self.call('Page.enable')
        self.call('Network.enable')
        # Each tab counts as the focused one, as a page a player looks at
        # does: the page pauses its game in the background, and the tests'
        # tabs are opened side by side. (A test that wants the background
        # sends the page its blur and focus events itself.)
        self.call('Emulation.setFocusEmulationEnabled', enabled=True)
        if init_script:
            self.call('Page.addScriptToEvaluateOnNewDocument', source=init_script)

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def open(self, url):
        self.call('Page.navigate', url=url)

    def console_line(self, prefix, timeout):
        """The text of the next console line that starts with prefix (None after timeout)."""
        def accept(e):
            if e.get('sessionId') != self.session:
                return False
            if e.get('method') == 'Runtime.consoleAPICalled':
                args = e['params']['args']
                return bool(args) and str(args[0].get('value', '')).startswith(prefix)
            return False
        e = self.browser.wait_event(accept, timeout)
        return None if e is None else e['params']['args'][0]['value'][len(prefix):].strip()

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('the page failed: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)
