# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Debian's headless Chromium over the DevTools protocol: its pages in
browser contexts of their own, real key, touch and mouse events, and its
device emulation for the phone tests."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

from driver import PageScripts, wait_until

CHROMIUM_CANDIDATES = (
    "/usr/lib/chromium/chromium-headless-shell",
    "/usr/bin/chromium-headless-shell",
    "/usr/lib/chromium/chromium",
    "/usr/bin/chromium",
)


def find_chromium():
    for path in CHROMIUM_CANDIDATES:
        if os.access(path, os.X_OK):
            return path
    return None


class ProtocolError(Exception):
    pass


class Browser:
    """One Chromium with a fresh profile; pages in browser contexts of their
    own, so that each test starts with empty storage."""

    def __init__(self, binary, work_dir, profile=None):
        """PROFILE: a profile folder to start on, kept at the close (a fresh
        one, removed at the close, without)."""
        self.own_profile = profile is None
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work_dir) if profile is None else profile
        args = [
            binary,
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            # Containers give /dev/shm little room.
            "--disable-dev-shm-usage",
            "--user-data-dir=" + self.profile,
            "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0",
        ]
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root.
            args.append("--no-sandbox")
        args.append("about:blank")
        self.log = open(os.path.join(work_dir, "chromium.log"), "ab")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)

        def port_and_path():
            lines = open(port_file).read().split() if os.path.exists(port_file) else []
            return lines if len(lines) >= 2 else None

        lines = wait_until(port_and_path, 30, RuntimeError("Chromium did not start; see %s" % self.log.name),
                           self.process)
        self.ws = websocket.create_connection("ws://127.0.0.1:%s%s" % (lines[0], lines[1]),
                                              timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            # As a user closes it: what the pages stored is on the disk.
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.ws.close()
        finally:
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.log.close()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self):
        message = json.loads(self.ws.recv())
        if "id" not in message:
            self.events.append(message)
        return message

    def send(self, method, params=None, session=None):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        self.ws.send(json.dumps(request))
        while True:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise ProtocolError("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def wait_event(self, method, session=None, timeout=30, since=0, where=lambda params: True):
        """The first event METHOD (of SESSION, its parameters as WHERE wants
        them) from index SINCE of the events."""
        deadline = time.monotonic() + timeout
        index = since
        while True:
            while index < len(self.events):
                event = self.events[index]
                index += 1
                if (event.get("method") == method and (session is None or event.get("sessionId") == session)
                        and where(event.get("params", {}))):
                    return event
            if time.monotonic() > deadline:
                raise TimeoutError("no %s within %s s" % (method, timeout))
            self.ws.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                self._receive()
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.ws.settimeout(60)

    def new_context(self):
        return self.send("Target.createBrowserContext")["browserContextId"]

    def new_page(self, context, width=1400, height=900):
        """A page in CONTEXT; None: the browser's own context, whose storage
        is the profile's."""
        params = {"url": "about:blank", "width": width, "height": height}
        if context is not None:
            params["browserContextId"] = context
        target = self.send("Target.createTarget", params)["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session)


# DevTools key descriptions: key, code, Windows key code.
NAMED_KEYS = {
    "RET": ("Enter", "Enter", 13, "\r"),
    "BS": ("Backspace", "Backspace", 8, ""),
    "UP": ("ArrowUp", "ArrowUp", 38, ""),
    "DOWN": ("ArrowDown", "ArrowDown", 40, ""),
    "LEFT": ("ArrowLeft", "ArrowLeft", 37, ""),
    "RIGHT": ("ArrowRight", "ArrowRight", 39, ""),
    "SP": (" ", "Space", 32, " "),
    "LT": ("<", "Comma", 188, "<"),
    "F11": ("F11", "F11", 122, ""),
    "F12": ("F12", "F12", 123, ""),
    "ESC": ("Escape", "Escape", 27, ""),
}
# The keypad with NumLock off: what each digit key says it is.
KEYPAD_NUMLOCK_OFF = {
    "0": ("Insert", 45), "1": ("End", 35), "2": ("ArrowDown", 40), "3": ("PageDown", 34),
    "4": ("ArrowLeft", 37), "5": ("Clear", 12), "6": ("ArrowRight", 39), "7": ("Home", 36),
    "8": ("ArrowUp", 38), "9": ("PageUp", 33),
}


def key_event(name):
    """The DevTools description of a key of a script: a character or a name
    of NAMED_KEYS; "KP7" is the keypad's 7 with NumLock off."""
    if name in NAMED_KEYS:
        key, code, vk, text = NAMED_KEYS[name]
        return {"key": key, "code": code, "windowsVirtualKeyCode": vk, "text": text}
    if name.startswith("KP") and name[2:] in KEYPAD_NUMLOCK_OFF:
        key, vk = KEYPAD_NUMLOCK_OFF[name[2:]]
        return {"key": key, "code": "Numpad" + name[2:], "windowsVirtualKeyCode": vk, "text": "", "location": 3}
    assert len(name) == 1, name
    if name.isalpha():
        return {"key": name, "code": "Key" + name.upper(), "windowsVirtualKeyCode": ord(name.upper()),
                "text": name, "modifiers": 8 if name.isupper() else 0}
    if name.isdigit():
        return {"key": name, "code": "Digit" + name, "windowsVirtualKeyCode": ord(name), "text": name}
    return {"key": name, "code": "", "windowsVirtualKeyCode": 0, "text": name}


class Page(PageScripts):
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.keys_sent = 0

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def evaluate(self, expression, timeout_ms=30000):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True, "timeout": timeout_ms})
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression[:60], result["exceptionDetails"]))
        return result["result"].get("value")

    def navigate(self, url):
        mark = len(self.browser.events)
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session, since=mark)
        self.keys_sent = 0

    def reload(self):
        mark = len(self.browser.events)
        self.send("Page.reload")
        self.browser.wait_event("Page.loadEventFired", self.session, since=mark)
        self.keys_sent = 0

    def back(self):
        """One step back in the page's history; the caller waits for it."""
        history = self.send("Page.getNavigationHistory")
        entry = history["entries"][history["currentIndex"] - 1]
        self.send("Page.navigateToHistoryEntry", {"entryId": entry["id"]})

    def press(self, name, modifiers=0):
        """One key pressed and let go, as the keyboard sends it."""
        event = dict(key_event(name))
        event["modifiers"] = event.get("modifiers", 0) | modifiers
        text = event.pop("text")
        down = dict(event, type="keyDown", text=text) if text else dict(event, type="rawKeyDown")
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", dict(event, type="keyUp"))

    def screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        data = self.send("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
