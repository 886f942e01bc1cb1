# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The game and its results in each browser engine: Chromium over the
DevTools protocol, WebKitGTK through WebKitWebDriver (under a virtual X
server) and Firefox ESR through WebDriver BiDi. In each, a battle played by
keys draws escort-headless's pictures; a stored result is kept over a
reload; a reload mid-battle comes back; a second tab waits for the first; a
page back from the back-forward cache is still the one writer; a reload with
the server gone plays from the service worker's copy, and so does a watch link; a #watch= link plays
the window's recording to the headless picture, and a cut one starts
nothing.

usage: engines_test.py --engine chromium|webkit|firefox --site DIR
       --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when that engine, Xvfb (for WebKit) or
ImageMagick is not installed."""

import json
import os
import shutil
import sys
import time

import base
import cdp
import driver
import webdriver
from base import QUIT_BATTLE, START_BATTLE

# Into the battle and a few turns of it: a turn, a course change, a turn.
MID_BATTLE = START_BATTLE + "<RET><RIGHT><RET><RET>"
# From the command menu: the quit row, the picture then, no to another.
QUIT_FROM_MENU = "<DOWN><DOWN><DOWN><DOWN><RET><snap:question>N<RET>"
CLOCK = "12:34:56"
OTHER_TAB = "別のタブ"
RESULTS_HELD = "navigator.locks.query().then((q) => q.held.map((lock) => lock.name))"


class Chromium:
    """Chromium as the other engines are driven: pages in the browser's own
    context (each test has an origin of its own)."""

    name = "chromium"

    def __init__(self, binary, work_dir):
        self.browser = cdp.Browser(binary, work_dir)

    def new_page(self, width=1000, height=800):
        return self.browser.new_page(None, width, height)

    def close(self):
        self.browser.close()


def start_engine(work):
    if base.ARGS.engine == "chromium":
        return Chromium(base.ARGS.chromium, work)
    if base.ARGS.engine == "webkit":
        return webdriver.WebKit(webdriver.find_webkit(), work)
    return webdriver.Firefox(webdriver.find_firefox(), work)


class EngineTest(base.SiteTestCase):
    site_path = "escort/"

    @classmethod
    def start_browser(cls):
        # A page outside the site and its service worker's reach, to go to
        # and come back from.
        with open(os.path.join(cls.root, "away.html"), "w") as f:
            f.write("<!doctype html><title>away</title><p>away</p>\n")
        cls.browser = start_engine(cls.work)

    @classmethod
    def stop_browser(cls):
        cls.browser.close()

    def setUp(self):
        # An origin of its own: storage, locks and service worker as on a
        # first visit, in any engine. A port once used is not taken again:
        # its origin keeps what an earlier test stored.
        used = type(self).__dict__.get("ports_used")
        if used is None:
            used = type(self).ports_used = set()
        self.server = driver.Server(self.root)
        while self.server.url in used:
            self.server.close()
            self.server = driver.Server(self.root)
        used.add(self.server.url)
        self.url = self.server.url + self.site_path
        self.pages = []

    def tearDown(self):
        for page in self.pages:
            try:
                page.close()
            except Exception:
                pass
        self.server.close()

    def open_page(self, query="?pauses=0&clock=%s" % CLOCK):
        page = self.browser.new_page()
        self.pages.append(page)
        page.navigate(self.url + query)
        return page

    def close_page(self, page):
        self.pages.remove(page)
        page.close()

    def wait_game_again(self, page, timeout_s=30):
        """Waits, through the navigation under way, until PAGE shows the game
        again and waits for a key; returns its state then."""
        deadline = time.monotonic() + timeout_s
        while True:
            try:
                return page.wait_state("location.pathname.endsWith('/escort/') && s.waiting", timeout_s=5)
            except Exception:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def expect_waiting(self, page):
        """PAGE waits for another tab: no picture, the page saying why; keys
        typed there now are not played when it starts."""
        page.wait_for("!document.getElementById('waiting').hidden")
        self.assertIn(OTHER_TAB, page.evaluate("document.getElementById('waiting').textContent"))
        page.type_keys(["RET", "RET"])
        page.keys_sent = 0
        time.sleep(0.3)
        state = page.wait_state("true")
        self.assertIsNone(state["firstPictureMs"])
        self.assertEqual(state["keysTaken"], 0)

    # --- The checks --------------------------------------------------------

    def test_a_battle_played_by_keys_draws_the_headless_pictures_and_its_result_is_kept(self):
        page, headless = self.play("<snap:title><RET><snap:page1><RET><snap:page2>1<RET><snap:battle>"
                                   "<RET><RIGHT><RET><snap:turned>" + QUIT_FROM_MENU + "<snap:final>",
                                   clock=CLOCK)
        page.wait_state("s.ended === 0")
        self.assertEqual(headless.kiroku().count(b"\r\n"), 1)
        self.assertEqual(page.stored_results(), headless.kiroku())
        # Asked to keep the results once one is stored: what the engine said
        # (one that asks the player has no answer here).
        time.sleep(1)
        persisted = page.wait_state("true")["persisted"]
        sys.stderr.write("\nfigure: %s: navigator.storage.persist() answers %s\n" % (
            base.ARGS.engine, "nothing within a second" if persisted is None else persisted))
        # The next visit starts at the title and its history shows that line.
        page.reload()
        self.assertIsNone(page.wait_state("s.waiting")["resumed"])
        self.play("<snap:title><RET><RET>3<snap:history>", kiroku=headless.kiroku(), page=page, clock=CLOCK)

    def test_a_reload_mid_battle_comes_back_and_plays_on(self):
        page, _ = self.play(MID_BATTLE, clock=CLOCK)
        page.settle()
        left = page.canvas_rgb()
        page.reload()
        state = page.wait_state("s.resumed !== null && s.waiting")
        self.assertEqual(state["resumed"]["keys"], len(base.parse_script(MID_BATTLE)))
        if page.canvas_rgb() != left:
            self.fail("the picture after the reload is not the one left")
        _, headless = self.play(QUIT_FROM_MENU, clock=CLOCK, page=page, before=MID_BATTLE)
        page.wait_state("s.ended === 0")
        self.assertEqual(page.stored_results(), headless.kiroku())

    def test_a_second_tab_waits_until_the_first_closes(self):
        first, _ = self.play("<RET><snap:page1>", clock=CLOCK)
        first.settle()
        second = self.open_page()
        self.expect_waiting(second)
        self.close_page(first)
        # Holding the lock now, it takes up the game the first one left.
        state = second.wait_state("s.firstPictureMs !== null && s.waiting")
        self.assertEqual(state["resumed"]["keys"], 1)
        self.assertEqual(state["keysTaken"], 0)
        self.assertTrue(second.evaluate("document.getElementById('waiting').hidden"))

    def test_back_from_the_back_forward_cache_the_page_is_still_the_one_writer(self):
        first, _ = self.play(MID_BATTLE, clock=CLOCK)
        first.settle()
        origin = first.evaluate("performance.timeOrigin")
        first.navigate(self.server.url + "away.html")
        first.back()
        # The page back, holding the results lock again (a page given back
        # by the cache may still be on its way to a reload).
        deadline = time.monotonic() + 15
        while True:
            state = self.wait_game_again(first)
            try:
                held = first.evaluate(RESULTS_HELD)
            except Exception:
                held = None
            if held == ["escort-results"]:
                break
            self.assertLess(time.monotonic(), deadline, "back from the cache, the page holds %s" % held)
            time.sleep(0.1)
        state = self.wait_game_again(first)
        kept = first.evaluate("performance.timeOrigin") == origin
        sys.stderr.write("\nfigure: %s: back to the page %s\n" % (
            base.ARGS.engine, "from the back-forward cache" if kept else "by loading it again"))
        # The keys the page has taken since its start: the resume's or all.
        first.keys_sent = state["keysTaken"]
        second = self.open_page()
        self.expect_waiting(second)
        # The first battle ends and stores its line; the second tab, once the
        # first is closed, plays a battle of its own and adds its line.
        _, headless = self.play(QUIT_FROM_MENU, clock=CLOCK, page=first, before=MID_BATTLE)
        first.wait_state("s.ended === 0")
        stored = first.stored_results()
        self.assertEqual(stored, headless.kiroku())
        self.close_page(first)
        second.wait_state("s.firstPictureMs !== null && s.waiting")
        _, headless = self.play(QUIT_BATTLE + "<snap:question>N<RET>", clock=CLOCK, page=second, kiroku=stored)
        second.wait_state("s.ended === 0")
        self.assertEqual(headless.kiroku().count(b"\r\n"), 2)
        self.assertEqual(second.stored_results(), headless.kiroku())

    def test_a_watch_link_plays_its_battle_and_a_damaged_one_starts_nothing(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "recordings",
                               "window_battle.keys")) as f:
            recording = f.read()
        page = self.open_page()
        page.wait_state("s.waiting")
        fragment = page.evaluate("import('./watch_link.js').then((m) => m.encodeWatch(%s))" %
                                 json.dumps(recording))
        page.navigate(self.url + "?pauses=0" + fragment)
        page.wait_state("s.watch && s.watch.ended", timeout_s=60)
        self.expect_picture(page, base.Headless(self.work, recording, "00:00:00", b"").png("final"), "watched")
        page.navigate(self.url + "?pauses=0" + fragment[:-6])
        state = page.wait_state("s.watchRefused")
        self.assertFalse(state["watching"])
        self.assertIsNone(state["firstPictureMs"])

    def test_a_reload_with_the_server_gone_plays_from_the_service_workers_copy(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        page.wait_for("navigator.serviceWorker.controller", timeout_s=20)
        page.wait_for("caches.keys().then((names) => names.length === 1 && names[0].startsWith('escort-'))",
                      timeout_s=20)
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "recordings",
                               "window_battle.keys")) as f:
            recording = f.read()
        fragment = page.evaluate("import('./watch_link.js').then((m) => m.encodeWatch(%s))" %
                                 json.dumps(recording))
        self.server.close()
        page.reload()
        self.play("<snap:title><RET><RET><snap:menu>3<snap:history>", page=page, clock=CLOCK)
        # A watch link opened offline plays too.
        page.navigate(self.url + "?pauses=0" + fragment)
        page.wait_state("s.watch && s.watch.ended", timeout_s=60)
        self.expect_picture(page, base.Headless(self.work, recording, "00:00:00", b"").png("final"), "offline")


def missing(args):
    if args.engine == "chromium":
        return None if args.chromium else "no chromium-headless-shell or chromium installed"
    if args.engine == "webkit":
        if not webdriver.find_webkit():
            return "no WebKitWebDriver (webkit2gtk-driver) installed"
        return None if shutil.which("Xvfb") else "no Xvfb installed"
    return None if webdriver.find_firefox() else "no firefox-esr installed"


if __name__ == "__main__":
    sys.exit(base.main(
        add_arguments=lambda parser: parser.add_argument("--engine", required=True,
                                                         choices=("chromium", "webkit", "firefox")),
        missing=missing))
