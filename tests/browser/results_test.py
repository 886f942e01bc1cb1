# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The player's results in and out of the page: "Download results" gives
KIROKU.DAT byte for byte; "Import results" takes a desktop KIROKU.DAT (made
here by escort-headless) after the game's own reader has read it, into an
empty page without a question and its history picture the runner's, adds
its lines or replaces the page's as the player chooses and keeps a copy of
what it changed; a damaged file is refused with the game's error number.

usage: results_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import os
import sys
import tempfile
import time

import base
from base import QUIT_BATTLE, BrowserTestCase, Headless

CLOCK = "12:34:56"
# Two battles quit at once, the second seeded otherwise: two lines.
TWO_BATTLES = QUIT_BATTLE + "Y<RET><RET>1<RET><clock:01:02:03><DOWN><DOWN><DOWN><DOWN><RET>N<RET>"


class ResultsTest(BrowserTestCase):
    def desktop_results(self, script):
        return Headless(self.work, script, CLOCK, b"").kiroku()

    def import_file(self, page, data, choice=None):
        """Imports a file holding DATA; CHOICE: the answer to the question,
        or None when none is to come, "refused" when the file is. Waits for
        the page it leads to."""
        path = tempfile.mktemp(prefix="import-", suffix=".DAT", dir=self.work)
        with open(path, "wb") as f:
            f.write(data)
        mark = len(self.browser.events)
        document = page.send("DOM.getDocument")["root"]["nodeId"]
        node = page.send("DOM.querySelector", {"nodeId": document, "selector": "#import-results"})["nodeId"]
        page.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})
        if choice == "refused":
            return
        if choice is not None:
            page.wait_for("document.getElementById('import-choice').open")
            page.evaluate("document.querySelector('#import-choice [data-choice=%s]').click()" % choice)
        if choice == "cancel":
            return
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.keys_sent = 0
        page.wait_state("s.waiting")

    def test_a_desktop_file_into_an_empty_page_asks_nothing_and_shows_its_history(self):
        desktop = self.desktop_results(TWO_BATTLES)
        self.assertEqual(desktop.count(b"\r\n"), 2)
        page = self.open_page("?clock=%s&pauses=0" % CLOCK)
        page.wait_state("s.waiting")
        self.import_file(page, desktop)
        self.assertEqual(page.stored_results(), desktop)
        self.assertIsNone(page.stored_file("/escort/KIROKU.BAK"))
        self.play("<snap:title><RET><RET>3<snap:history>", clock=CLOCK, page=page, kiroku=desktop)

    def test_add_replace_cancel_each_keep_what_they_say(self):
        page, headless = self.play(QUIT_BATTLE + "N<RET>", clock=CLOCK)
        page.wait_state("s.ended === 0")
        own = headless.kiroku()
        self.assertEqual(page.stored_results(), own)
        desktop = self.desktop_results(TWO_BATTLES)
        self.import_file(page, desktop, "cancel")
        time.sleep(0.3)
        self.assertEqual(page.stored_results(), own)
        self.import_file(page, desktop, "add")
        self.assertEqual(page.stored_results(), own + desktop)
        self.assertEqual(page.stored_file("/escort/KIROKU.BAK"), own)
        self.import_file(page, desktop, "replace")
        self.assertEqual(page.stored_results(), desktop)
        self.assertEqual(page.stored_file("/escort/KIROKU.BAK"), own + desktop)

    def test_a_damaged_file_is_refused_with_the_games_error(self):
        page = self.open_page("?clock=%s&pauses=0" % CLOCK)
        page.wait_state("s.waiting")
        good = self.desktop_results(QUIT_BATTLE)
        for name, bad in (("not numbers", b"x,y,z\r\n"), ("a line cut short", good[:5] + b"\r\n")):
            with self.subTest(name):
                self.import_file(page, bad, "refused")
                state = page.wait_state("s.importRefused !== undefined")
                self.assertGreater(state["importRefused"], 0)
                notice = page.evaluate("document.getElementById('notice').textContent")
                self.assertIn("ERR=%d" % state["importRefused"], notice)
                self.assertFalse(page.evaluate("document.getElementById('import-choice').open"))
                self.assertEqual(page.stored_results(), b"")
                page.evaluate("delete escortPage.state.importRefused")

    def test_download_gives_the_file_byte_for_byte(self):
        page, headless = self.play(QUIT_BATTLE + "N<RET>", clock=CLOCK)
        page.wait_state("s.ended === 0")
        folder = tempfile.mkdtemp(prefix="downloads-", dir=self.work)
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder,
                                                          "browserContextId": self.context})
        page.evaluate("document.getElementById('download-results').click()")
        path = os.path.join(folder, "KIROKU.DAT")
        deadline = time.monotonic() + 20
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), headless.kiroku())


if __name__ == "__main__":
    sys.exit(base.main())
