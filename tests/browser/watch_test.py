# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Watching a battle on the page: a recording made by the window's escort
--record, opened as a .keys file or carried by a #watch= link, plays to the
pictures escort-headless shows for it; the watch's controls (pause and go
on, one key at a time, faster, leave) hold the game where they say; the
player's keys do not reach the game, and the player's results and kept run
stay as they were; a damaged or foreign link starts nothing.

usage: watch_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import json
import os
import re
import sys
import tempfile
import time

import base
from base import BrowserTestCase, Headless

HERE = os.path.dirname(os.path.abspath(__file__))
# A battle typed in the window under escort --record: its clock reading, a
# course change, the quit and "no" to another battle.
WINDOW_BATTLE = os.path.join(HERE, "recordings", "window_battle.keys")


def tokens(recording):
    """A recording's tokens in order: keys, and <clock:...> settings."""
    out = []
    for line in recording.splitlines():
        if line.startswith("#"):
            continue
        out += re.findall(r"<[^>]*>|[^\t]", line)
    return out


def up_to_key(recording, count):
    """The script of the recording's first COUNT keys and the clock
    settings that stand before the next one."""
    out, keys = [], 0
    for token in tokens(recording):
        is_key = not token.startswith("<clock:")
        if is_key and keys == count:
            break
        out.append(token)
        keys += is_key
    return "".join(out)


def runner_keys(recording):
    return sum(not t.startswith("<clock:") for t in tokens(recording))


class WatchTest(BrowserTestCase):
    def setUp(self):
        super().setUp()
        with open(WINDOW_BATTLE) as f:
            self.recording = f.read()
        self.key_count = sum(not t.startswith("<clock:") for t in tokens(self.recording))

    def headless_png(self, script, name):
        return Headless(self.work, script + "<snap:%s>" % name, "00:00:00", b"").png(name)

    def open_recording(self, page, path):
        """Opens PATH with #open-recording, as a player picks a file, and
        waits for the watching page it leads to."""
        mark = len(self.browser.events)
        document = page.send("DOM.getDocument")["root"]["nodeId"]
        node = page.send("DOM.querySelector", {"nodeId": document, "selector": "#open-recording"})["nodeId"]
        page.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.wait_state("s.watching && s.watch")

    def test_controls_hold_the_game_and_the_pictures_are_the_runners(self):
        page = self.open_page("?clock=00:00:00")
        page.wait_state("s.waiting")
        kept_before = page.stored_file("/escort/run/keys")
        self.open_recording(page, WINDOW_BATTLE)
        page.press("p")
        held = page.wait_state("s.watch.paused && s.watch.held")["watch"]["keys"]
        time.sleep(1)
        self.assertEqual(page.wait_state("true")["watch"]["keys"], held, "a paused watch went on")
        self.assertLess(held, self.key_count - 2)
        self.expect_picture(page, self.headless_png(up_to_key(self.recording, held), "held"), "held")
        # The player's keys do nothing while watching.
        for name in ("RET", "1", "DOWN"):
            page.press(name)
        time.sleep(0.3)
        self.assertEqual(page.wait_state("true")["watch"]["keys"], held)
        self.assertEqual(page.wait_state("true")["keysTaken"], 0)
        # One key at a time, each to the runner's picture after it.
        for step in (1, 2):
            page.press(".")
            page.wait_state("s.watch.held && s.watch.keys === %d" % (held + step))
            time.sleep(0.2)
            self.assertEqual(page.wait_state("true")["watch"]["keys"], held + step)
            self.expect_picture(page, self.headless_png(up_to_key(self.recording, held + step), "step"),
                                "step-%d" % step)
        # Fastest, go on: to the end, as the runner ends.
        page.press("f")
        page.press("f")
        self.assertEqual(page.wait_state("s.watch.speed === 2")["watch"]["paused"], True)
        page.press("p")
        state = page.wait_state("s.watch.ended", timeout_s=60)
        self.assertEqual(state["watch"]["status"], 0)
        self.assertEqual(state["watch"]["keys"], self.key_count)
        self.expect_picture(page, Headless(self.work, self.recording, "00:00:00", b"").png("final"), "final")
        # Nothing of the watch was stored: the results are empty, the kept
        # run is the one the player left.
        self.assertEqual(page.stored_results(), b"")
        self.assertEqual(page.stored_file("/escort/run/keys"), kept_before)
        # Leave: the player's own game again, at the title.
        mark = len(self.browser.events)
        page.press("ESC")
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        state = page.wait_state("s.waiting")
        self.assertFalse(state["watching"])
        self.play("<snap:title>", page=page)

    def link(self, page, text):
        return page.evaluate("import('./watch_link.js').then((m) => m.encodeWatch(%s))" % json.dumps(text))

    def test_a_link_watches_its_battle_and_a_damaged_one_starts_nothing(self):
        page = self.open_page("?pauses=0")
        page.wait_state("s.waiting")
        fragment = self.link(page, self.recording)
        self.assertTrue(fragment.startswith("#watch="))
        page.navigate(self.url + "?pauses=0" + fragment)
        state = page.wait_state("s.watch && s.watch.ended", timeout_s=60)
        self.assertEqual(state["watch"]["keys"], self.key_count)
        self.expect_picture(page, Headless(self.work, self.recording, "00:00:00", b"").png("final"), "link")
        # A character changed in the middle, the end cut off, a link of
        # something else: each is refused, and no game starts.
        middle = len(fragment) // 2
        damaged = fragment[:middle] + ("A" if fragment[middle] != "A" else "B") + fragment[middle + 1:]
        for name, bad in (("changed", damaged), ("cut", fragment[:-6]), ("foreign", "#watch=aGVsbG8gd29ybGQ"),
                          ("not a recording", self.link(page, "\0binary"))):
            with self.subTest(name):
                page.navigate(self.url + "?pauses=0" + bad)
                state = page.wait_state("s.watchRefused")
                time.sleep(0.5)
                state = page.wait_state("true")
                self.assertFalse(state["watching"])
                self.assertIsNone(state["firstPictureMs"])
                self.assertIn("壊れている", page.evaluate("document.getElementById('message').textContent"))

    def test_a_finished_battle_is_listed_downloaded_shared_and_deleted(self):
        page, played = self.play(base.QUIT_BATTLE + "N<RET>", clock="12:34:56")
        page.wait_state("s.ended === 0")
        line = played.kiroku()
        page.evaluate("document.getElementById('battles-button').click()")
        entries = page.evaluate("[...document.querySelectorAll('#battles [data-battle]')].map((e) => e.textContent)")
        self.assertEqual(len(entries), 1)
        turns = line.split(b",")[0].decode()
        self.assertIn("撃沈なし、%s ターン、爆雷 0 発" % turns, entries[0])
        # Downloaded, it is escort --record's format and replays in the
        # runner to the same line.
        folder = tempfile.mkdtemp(prefix="downloads-", dir=self.work)
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder,
                                                          "browserContextId": self.context})
        page.evaluate("document.querySelector('#battles [data-action=download]').click()")
        deadline = time.monotonic() + 20
        while not [n for n in os.listdir(folder) if n.endswith(".keys")] and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        name = [n for n in os.listdir(folder) if n.endswith(".keys")][0]
        self.assertRegex(name, r"^escort-\d{8}-\d{6}\.keys$")
        with open(os.path.join(folder, name)) as f:
            recording = f.read()
        self.assertTrue(recording.startswith("# escort: the keys of a game as it took them"), recording)
        runner = Headless(self.work, recording, "00:00:00", b"")
        self.assertEqual(runner.kiroku(), line)
        # Watched from the list, from the results it began with.
        mark = len(self.browser.events)
        page.evaluate("document.querySelector('#battles [data-action=watch]').click()")
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        state = page.wait_state("s.watch && s.watch.ended", timeout_s=60)
        self.assertEqual(state["watch"]["keys"], runner_keys(recording))
        page.navigate(self.url + "?clock=12:34:56&pauses=0")
        page.wait_state("s.waiting")
        page.evaluate("document.getElementById('battles-button').click()")
        # Shared, its link watches it to the runner's last picture.
        page.evaluate("document.querySelector('#battles [data-action=share]').click()")
        link = page.wait_state("s.lastShareLink")["lastShareLink"]
        self.assertTrue(link.startswith(self.url + "?clock=12:34:56&pauses=0#watch="), link)
        self.assertLess(len(link), 2000)
        page.navigate(link)
        # The recording ends at the question after the battle, where its
        # line was stored.
        state = page.wait_state("s.watch && s.watch.ended", timeout_s=60)
        self.assertIsNone(state["watch"]["status"])
        self.expect_picture(page, runner.png("final"), "shared")
        # Back to the player's page: deleted, the list is empty.
        page.navigate(self.url + "?pauses=0")
        page.wait_state("s.waiting")
        page.evaluate("document.getElementById('battles-button').click()")
        page.evaluate("document.querySelector('#battles [data-action=delete]').click()")
        self.assertEqual(page.evaluate("document.querySelectorAll('#battles [data-battle]').length"), 0)

    def test_a_recording_the_game_cannot_read_is_refused(self):
        page = self.open_page("?pauses=0")
        page.wait_state("s.waiting")
        page.navigate(self.url + "?pauses=0" + self.link(page, "<RET><NOSUCHKEY>\n"))
        page.wait_for("document.getElementById('message').textContent.includes('recording: line 1')")
        self.assertIsNone(page.wait_state("true")["firstPictureMs"])


if __name__ == "__main__":
    sys.exit(base.main())
