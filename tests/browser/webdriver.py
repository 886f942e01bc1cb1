# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The two other browser engines, as Debian packages them: WebKitGTK's
MiniBrowser through WebKitWebDriver (classic W3C WebDriver over HTTP, in a
virtual X server of its own) and Firefox ESR through its built-in WebDriver
BiDi (a WebSocket). Their pages answer the same questions as Chromium's
(driver.PageScripts), take keys as WebDriver key actions, and go back in
their history."""

import base64
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket

from driver import PageScripts, wait_until

MINIBROWSER_CANDIDATES = (
    "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
    "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
    "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser",
)
FIREFOX_CANDIDATES = ("/usr/bin/firefox-esr", "/usr/bin/firefox")


def find_webkit():
    """WebKitWebDriver and the MiniBrowser it drives, or None."""
    driver = shutil.which("WebKitWebDriver")
    browser = next((path for path in MINIBROWSER_CANDIDATES if os.access(path, os.X_OK)), None)
    return (driver, browser) if driver and browser else None


def find_firefox():
    return next((path for path in FIREFOX_CANDIDATES if os.access(path, os.X_OK)), None)


class DriverError(Exception):
    pass


# WebDriver's key values for the script's named keys.
NAMED_KEYS = {
    "RET": "\ue007", "BS": "\ue003", "UP": "\ue013", "DOWN": "\ue015", "LEFT": "\ue012",
    "RIGHT": "\ue014", "SP": " ", "LT": "<", "ESC": "\ue00c", "F11": "\ue03b", "F12": "\ue03c",
}


def key_actions(names):
    """Each key of NAMES pressed and let go, as WebDriver key actions."""
    actions = []
    for name in names:
        value = NAMED_KEYS.get(name, name)
        assert len(value) == 1, name
        actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
    return [{"type": "key", "id": "keyboard", "actions": actions}]


# Evaluates EXPRESSION in the page's global scope and hands its value (a
# promise awaited) over as JSON text, or the error it threw.
EVALUATE = ("Promise.resolve().then(() => (0, eval)(%s)).then("
            " (v) => JSON.stringify({value: v === undefined ? null : v}),"
            " (e) => JSON.stringify({error: String(e) + (e && e.stack ? ' at ' + e.stack : '')}))")


def answer(text, expression):
    result = json.loads(text)
    if "error" in result:
        raise DriverError("%s: %s" % (expression[:60], result["error"]))
    return result["value"]


class VirtualDisplay:
    """Xvfb on a display number it picks itself."""

    def __init__(self, log):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x1000x24",
                                         "-nolisten", "tcp", "-noreset"],
                                        pass_fds=[write], stdout=log, stderr=log)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        stop(self.process)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebKit:
    """One MiniBrowser session; its pages are its windows. Storage is the
    session's own, so each test gets its own origin (driver.Server)."""

    name = "webkit"

    def __init__(self, found, work_dir):
        driver, browser = found
        self.log = open(os.path.join(work_dir, "webkit.log"), "ab")
        self.display = VirtualDisplay(self.log)
        self.port = free_port()
        env = dict(os.environ, DISPLAY=self.display.name)
        # No accessibility bus to wait for under the virtual display.
        env["NO_AT_BRIDGE"] = "1"
        self.process = subprocess.Popen([driver, "--port=%d" % self.port], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        self.session = None

        def answers():
            try:
                self.call("GET", "/status")
                return True
            except (urllib.error.URLError, ConnectionError):
                return False

        try:
            wait_until(answers, 30, RuntimeError("WebKitWebDriver did not start; see %s" % self.log.name),
                       self.process)
        except RuntimeError:
            self.close()
            raise
        capabilities = {"webkitgtk:browserOptions": {"binary": browser, "args": ["--automation"]}}
        self.session = self.call("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})["sessionId"]
        self.call("POST", self.path("/timeouts"), {"script": 120000, "pageLoad": 60000})
        self.current = self.call("GET", self.path("/window"))
        self.unused = self.current  # the window the session opened with

    def path(self, tail):
        return "/session/%s%s" % (self.session, tail)

    def call(self, method, path, body=None, timeout=150):
        request = urllib.request.Request(
            "http://127.0.0.1:%d%s" % (self.port, path), method=method,
            data=None if body is None else json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            try:
                value = json.load(error)["value"]
            except ValueError:
                raise DriverError("%s %s: HTTP %d" % (method, path, error.code))
            raise DriverError("%s %s: %s: %s" % (method, path, value.get("error"), value.get("message")))

    def to_window(self, handle):
        if self.current != handle:
            self.call("POST", self.path("/window"), {"handle": handle})
            self.current = handle

    def new_page(self, width=1000, height=800):
        if self.unused:
            handle, self.unused = self.unused, None
        else:
            handle = self.call("POST", self.path("/window/new"), {"type": "tab"})["handle"]
        page = WebKitPage(self, handle)
        page.in_window("POST", "/window/rect", {"width": width, "height": height})
        return page

    def close(self):
        try:
            if self.session:
                self.call("DELETE", self.path(""), timeout=30)
        except Exception:
            pass
        finally:
            stop(self.process)
            self.display.close()
            self.log.close()


class WebKitPage(PageScripts):
    def __init__(self, browser, handle):
        self.browser, self.handle = browser, handle

    def in_window(self, method, tail, body=None):
        self.browser.to_window(self.handle)
        return self.browser.call(method, self.browser.path(tail), body)

    def evaluate(self, expression, timeout_ms=30000):
        script = "const done = arguments[0]; %s.then(done);" % (EVALUATE % json.dumps(expression))
        return answer(self.in_window("POST", "/execute/async", {"script": script, "args": []}), expression)

    def navigate(self, url):
        self.in_window("POST", "/url", {"url": url})
        self.keys_sent = 0
        self.wait_focus()

    def reload(self):
        self.in_window("POST", "/refresh", {})
        self.keys_sent = 0
        self.wait_focus()

    def wait_focus(self):
        """Waits until the page has the keyboard: a window just opened under
        the virtual display gets it a little later, and a key sent before
        goes nowhere."""
        if self.evaluate("location.protocol") == "about:":
            return

        def focused():
            if self.evaluate("document.hasFocus()"):
                return True
            self.browser.call("POST", self.browser.path("/window"), {"handle": self.handle})
            return False

        wait_until(focused, 10, DriverError("the page never had the keyboard"))

    def back(self):
        self.in_window("POST", "/back", {})

    def press(self, name):
        self.send_keys([name])

    def send_keys(self, names):
        if names:
            self.in_window("POST", "/actions", {"actions": key_actions(names)})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.in_window("GET", "/screenshot")))

    def close(self):
        browser = self.browser
        if len(browser.call("GET", browser.path("/window/handles"))) > 1:
            self.in_window("DELETE", "/window")
            browser.current = None
        else:
            # The session ends with its last window: that one stays, blank,
            # for the next page.
            self.in_window("POST", "/url", {"url": "about:blank"})
            browser.unused = self.handle


class Firefox:
    """One headless Firefox over WebDriver BiDi; its pages are its tabs."""

    name = "firefox"

    def __init__(self, binary, work_dir):
        self.profile = tempfile.mkdtemp(prefix="firefox-", dir=work_dir)
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # A quiet browser: nothing of its own on the network, no first-run pages.
            for pref, value in (("browser.shell.checkDefaultBrowser", False),
                                ("app.update.disabledForTesting", True),
                                ("browser.aboutwelcome.enabled", False),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("messaging-system.rsexperimentloader.enabled", False),
                                ("services.settings.server", "http://127.0.0.1:9/"),
                                ("network.captive-portal-service.enabled", False),
                                ("network.connectivity-service.enabled", False)):
                f.write("user_pref(%s, %s);\n" % (json.dumps(pref), json.dumps(value)))
        log_path = os.path.join(work_dir, "firefox.log")
        self.log = open(log_path, "ab")
        start = self.log.tell()
        self.process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
             "about:blank"], stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)

        def listening_port():
            with open(log_path, "rb") as f:
                f.seek(start)
                found = re.search(rb"WebDriver BiDi listening on ws://127\.0\.0\.1:(\d+)", f.read())
            return int(found.group(1)) if found else None

        try:
            port = wait_until(listening_port, 60, RuntimeError("Firefox did not start; see %s" % log_path),
                              self.process)
        except RuntimeError:
            stop(self.process)
            raise
        self.ws = websocket.create_connection("ws://127.0.0.1:%d/session" % port, timeout=150,
                                              suppress_origin=True)
        self.next_id = 0
        self.send("session.new", {"capabilities": {}})
        self.unused = self.send("browsingContext.getTree", {"maxDepth": 0})["contexts"][0]["context"]

    def send(self, method, params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise DriverError("%s: %s: %s" % (method, message.get("error"), message.get("message")))
                return message["result"]

    def new_page(self, width=1000, height=800):
        if self.unused:
            context, self.unused = self.unused, None
        else:
            context = self.send("browsingContext.create", {"type": "tab"})["context"]
        self.send("browsingContext.setViewport", {"context": context,
                                                  "viewport": {"width": width, "height": height}})
        return FirefoxPage(self, context)

    def close(self):
        try:
            self.send("browser.close", {})
        except Exception:
            pass
        try:
            self.ws.close()
        finally:
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                stop(self.process)
            self.log.close()


class FirefoxPage(PageScripts):
    def __init__(self, browser, context):
        self.browser, self.context = browser, context

    def send(self, method, params):
        return self.browser.send(method, dict(params, context=self.context))

    def evaluate(self, expression, timeout_ms=30000):
        result = self.browser.send("script.evaluate", {
            "expression": EVALUATE % json.dumps(expression), "target": {"context": self.context},
            "awaitPromise": True})
        if result["type"] == "exception":
            raise DriverError("%s: %s" % (expression[:60], result["exceptionDetails"].get("text")))
        return answer(result["result"]["value"], expression)

    def navigate(self, url):
        self.send("browsingContext.navigate", {"url": url, "wait": "complete"})
        self.keys_sent = 0

    def reload(self):
        self.send("browsingContext.reload", {"wait": "complete"})
        self.keys_sent = 0

    def back(self):
        self.send("browsingContext.traverseHistory", {"delta": -1})

    def press(self, name):
        self.send_keys([name])

    def send_keys(self, names):
        if names:
            self.send("input.performActions", {"actions": key_actions(names)})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.send("browsingContext.captureScreenshot", {})["data"]))

    def close(self):
        self.send("browsingContext.close", {})
