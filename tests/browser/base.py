# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""What the browser tests share: the arguments, key scripts and their
escort-headless pictures to compare with, and the base classes that serve
the site, play scripts into a page and keep the work folder of a class
whose test failed.

Each test file runs as: FILE --site DIR --headless ESCORT-HEADLESS
[--chromium PATH] [unittest options]; exit status 77 (skipped) when what it
needs is not installed."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import cdp
import driver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import key_script  # noqa: E402

ARGS = None

# Key scripts as escort-headless reads them, plus <KPn>: the keypad's digit
# n with NumLock off, which the game takes as the digit.
START_BATTLE = "<RET><RET>1<RET>"
QUIT_BATTLE = START_BATTLE + "<DOWN><DOWN><DOWN><DOWN><RET>"


def parse_script(text):
    """The steps of a key script: ("key", NAME), ("snap", NAME) or ("clock", HH:MM:SS)."""
    return key_script.parse(text, extra=lambda name: re.fullmatch("KP[0-9]", name) is not None)


def headless_script(steps):
    # The runner writes "final" at the end by itself; the keypad's digits are digits.
    return key_script.script([(kind, name[2:] if kind == "key" and name.startswith("KP") else name)
                              for kind, name in steps if (kind, name) != ("snap", "final")])


def png_rgb(path):
    """A PNG's pixels as R, G, B bytes, and its size."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return rgb, int(size[0]), int(size[1])


def write_png(path, rgb, width, height):
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-", path],
                   input=rgb, check=True)


def first_difference(a, b, width):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            return "first at (%d, %d): %s, not %s" % (i // 3 % width, i // 3 // width,
                                                       a[i:i + 3].hex(), b[i:i + 3].hex())
    return "sizes %d and %d" % (len(a), len(b))


class Headless:
    """One run of escort-headless: its snapshots and its KIROKU.DAT."""

    def __init__(self, work, script, clock, kiroku, lang="ja"):
        self.dir = tempfile.mkdtemp(prefix="headless-", dir=work)
        with open(os.path.join(self.dir, "keys.txt"), "w") as f:
            f.write(script)
        if kiroku is not None:
            with open(os.path.join(self.dir, "KIROKU.DAT"), "wb") as f:
                f.write(kiroku)
        run = subprocess.run([ARGS.headless, "--keys", "keys.txt", "--clock", clock, "--lang", lang,
                              "--snap-dir", "snaps"],
                             cwd=self.dir, capture_output=True, text=True, timeout=120)
        if run.returncode not in (0, 3):
            raise RuntimeError("escort-headless ended with %d: %s %s" % (run.returncode, run.stdout, run.stderr))
        self.beeps = int(run.stdout.split("beeps=")[1].split()[0])

    def png(self, name):
        return os.path.join(self.dir, "snaps", name + ".png")

    def kiroku(self):
        with open(os.path.join(self.dir, "KIROKU.DAT"), "rb") as f:
            return f.read()


class SiteTestCase(unittest.TestCase):
    """A work folder and the site served for the tests of a class, and the
    helpers that play key scripts into a page. A subclass starts its
    browser in start_browser and opens pages in open_page."""

    # Where the site is under the server's root: "" for the root itself, or
    # a folder whose link a test may point at another build.
    site_path = ""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="escort-browser-")
        cls.failed = False
        if cls.site_path:
            cls.root = os.path.join(cls.work, "root")
            cls.served = os.path.join(cls.root, cls.site_path.rstrip("/"))
            os.makedirs(os.path.dirname(cls.served), exist_ok=True)
            os.symlink(ARGS.site, cls.served)
        else:
            cls.root = ARGS.site
        cls.server = driver.Server(cls.root)
        cls.url = cls.server.url + cls.site_path
        try:
            cls.start_browser()
        except Exception:
            cls.server.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.stop_browser()
        finally:
            cls.server.close()
            if cls.failed:
                print("\nbrowser tests failed; pictures and logs kept in %s" % cls.work)
            else:
                shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def start_browser(cls):
        raise NotImplementedError

    @classmethod
    def stop_browser(cls):
        raise NotImplementedError

    def open_page(self, query="?pauses=0&clock=00:00:00"):
        raise NotImplementedError

    def run(self, result=None):
        failures = len(result.failures) + len(result.errors) if result else 0
        super().run(result)
        if result and len(result.failures) + len(result.errors) > failures:
            type(self).failed = True

    def expect_picture(self, page, png, name):
        want, width, height = png_rgb(png)
        self.assertEqual((width, height), (640, 400))
        got = page.canvas_rgb()
        if got != want:
            write_png(os.path.join(self.work, "page-%s.png" % name), got, 640, 400)
            shutil.copy(png, os.path.join(self.work, "headless-%s.png" % name))
            self.fail("the canvas differs from the headless picture %s: %s" %
                      (name, first_difference(got, want, 640)))

    def play(self, script, clock="00:00:00", kiroku=b"", page=None, before="", lang="ja"):
        """Types SCRIPT into a page with the clock at CLOCK and pauses off,
        the keys up to each snapshot in one go, and compares the canvas with
        escort-headless's snapshot there. KIROKU: what KIROKU.DAT holds for
        the runner, as the page's folder holds it. BEFORE: the keys the
        page's game has had already. Returns the page and the headless run."""
        steps = parse_script(script)
        earlier = [step for step in parse_script(before) if step[0] == "key"]
        headless = Headless(self.work, headless_script(earlier + steps), clock, kiroku, lang)
        if page is None:
            page = self.open_page("?clock=%s&pauses=0" % clock + ("&lang=%s" % lang if lang != "ja" else ""))
            # The game empties its queue as it starts: a key typed while a
            # slow machine still loads it would be lost.
            page.wait_state("s.waiting")
        pending = []
        for kind, name in steps:
            if kind == "key":
                pending.append(name)
                continue
            page.type_keys(pending)
            pending = []
            page.settle()
            self.expect_picture(page, headless.png(name), name)
        page.type_keys(pending)
        return page, headless


class BrowserTestCase(SiteTestCase):
    """One Chromium for the tests of a class and a browser context of its
    own for each test."""

    @classmethod
    def start_browser(cls):
        cls.browser = cdp.Browser(ARGS.chromium, cls.work)

    @classmethod
    def stop_browser(cls):
        cls.browser.close()

    def setUp(self):
        # A browser context of its own: empty storage, as on a first visit.
        self.context = self.browser.new_context()

    def tearDown(self):
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})

    def fresh_context(self):
        """Storage empty again, as on a first visit: the pages of the old
        context are gone with it."""
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})
        self.context = self.browser.new_context()

    def open_page(self, query="?pauses=0&clock=00:00:00", **size):
        page = self.browser.new_page(self.context, **size)
        page.navigate(self.url + query)
        return page


def main(tools=("convert", "identify"), add_arguments=None, missing=None):
    """Runs the tests of the file that calls it. ADD_ARGUMENTS(parser) adds
    the file's own; MISSING(ARGS) says what it needs and lacks, or None."""
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--headless", required=True)
    parser.add_argument("--chromium", default=cdp.find_chromium())
    if add_arguments:
        add_arguments(parser)
    ARGS, rest = parser.parse_known_args()
    ARGS.site = os.path.abspath(ARGS.site)
    ARGS.headless = os.path.abspath(ARGS.headless)
    why = missing(ARGS) if missing else (None if ARGS.chromium else
                                         "no chromium-headless-shell or chromium installed")
    if why:
        print("skipped: " + why)
        return 77
    for tool in tools:
        if not shutil.which(tool):
            print("skipped: %s is not installed" % tool)
            return 77
    program = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1
