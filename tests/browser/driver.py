# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""What every browser of the tests shares: the site folder served on a
loopback port, and the page's own questions (its state, its canvas, its
stored files) asked in JavaScript, whichever protocol carries them."""

import base64
import functools
import http.server
import json
import threading
import time


def wait_until(ready, timeout_s, failure, process=None):
    """Asks READY every 50 ms until it gives a true value, and returns that.
    Raises FAILURE (an exception) once TIMEOUT_S have passed, or at once
    when PROCESS, given, has ended."""
    deadline = time.monotonic() + timeout_s
    while True:
        value = ready()
        if value:
            return value
        if (process is not None and process.poll() is not None) or time.monotonic() > deadline:
            raise failure
        time.sleep(0.05)


class Server:
    """The site folder over HTTP on 127.0.0.1, on a free port: each server
    is an origin of its own, with storage of its own."""

    def __init__(self, directory):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.closed = False

    def close(self):
        """The port refuses from now on, as a network that is gone."""
        if self.closed:
            return
        self.closed = True
        self.httpd.shutdown()
        self.httpd.server_close()


class PageScripts:
    """The questions a test asks a page, over the page's evaluate(EXPRESSION,
    timeout_ms), which awaits a promise and gives its value as JSON gives
    it. A page counts the keys it sent in keys_sent and has press(name)
    (and may send a row of keys at once in send_keys)."""

    keys_sent = 0

    def type_keys(self, names):
        """The keys of NAMES pressed and let go one after the other."""
        names = list(names)
        self.send_keys(names)
        self.keys_sent += len(names)

    def send_keys(self, names):
        for name in names:
            self.press(name)

    def wait_for(self, expression, timeout_s=30, describe="null"):
        """Waits until the JavaScript EXPRESSION is truthy; returns its value
        then. When it does not come true, the error says what DESCRIBE
        (JavaScript) gives."""
        return self.evaluate(
            "new Promise((done, fail) => { const t0 = performance.now(); const look = () => {"
            " const v = (%s);"
            " if (v) done(JSON.parse(JSON.stringify(v)));"
            " else if (performance.now() - t0 > %d) fail(new Error(%s + ' did not come true: '"
            "  + JSON.stringify(%s)));"
            " else setTimeout(look, 2); }; look(); })"
            % (expression, timeout_s * 1000, json.dumps(expression), describe),
            timeout_ms=(timeout_s + 5) * 1000)

    def wait_state(self, condition, timeout_s=30):
        """Waits until CONDITION (JavaScript over `s`, the page's state)
        holds; returns the state then."""
        state = "(window.escortPage && window.escortPage.state)"
        return self.wait_for("((s) => s && (%s) ? s : null)(%s)" % (condition, state), timeout_s, state)

    def settle(self, timeout_s=30):
        """Waits until the game has taken every key sent and waits for the
        next one (or the program has ended), its picture on the canvas."""
        return self.wait_state("s.keysTaken === %d && (s.waiting || s.ended !== null)" % self.keys_sent,
                               timeout_s)

    def canvas_rgb(self):
        """The canvas's 640 x 400 pixels as R, G, B bytes, row by row."""
        data = self.evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 0x8000)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));"
            " return btoa(s); })()")
        rgba = base64.b64decode(data)
        assert len(rgba) == 640 * 400 * 4, len(rgba)
        alpha = rgba[3::4]
        assert alpha == b"\xff" * (640 * 400), "the canvas is not opaque"
        rgb = bytearray(640 * 400 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
        return bytes(rgb)

    def stored_file(self, path):
        """The file PATH as IndexedDB holds it for this page's origin (the
        results folder's database), or None."""
        data = self.evaluate(
            "new Promise((done, fail) => { const open = indexedDB.open('/escort');"
            " open.onerror = () => fail(open.error);"
            " open.onsuccess = () => { const db = open.result;"
            "  if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }"
            "  const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')"
            "   .get(%s);"
            "  get.onerror = () => fail(get.error);"
            "  get.onsuccess = () => { db.close(); const e = get.result;"
            "   done(e && e.contents ? btoa(String.fromCharCode.apply(null, e.contents)) : null); }; }; })"
            % json.dumps(path))
        return None if data is None else base64.b64decode(data)

    def stored_results(self):
        """KIROKU.DAT as IndexedDB holds it for this page's origin, or None."""
        return self.stored_file("/escort/KIROKU.DAT")
