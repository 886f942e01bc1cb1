# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""A game in the browser is never lost: a reload, or the browser closed and
opened again, comes back to the screen it left with the same results; a run
that ended, one dropped by "New game" and one kept by another build are not
played again, nor one that would change the results; results survive the
site's data cleared while the page is open, and a damaged results file can be
saved and started afresh.

usage: resume_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import json
import os
import statistics
import sys
import tempfile

import base
import cdp
from base import QUIT_BATTLE, START_BATTLE, BrowserTestCase

# Into the battle and a few turns of it: a turn, a course change, a turn.
MID_BATTLE = START_BATTLE + "<RET><RIGHT><RET><RET>"
# From the question after a battle: yes, the briefing's second page, the next
# battle, and out of it at once.
ANOTHER_START = "Y<RET><RET>1<RET>"
ANOTHER_BATTLE = ANOTHER_START + "<DOWN><DOWN><DOWN><DOWN><RET>"
CLOCK = "12:34:56"


class ResumeTest(BrowserTestCase):
    def query(self, clock=CLOCK):
        return "?clock=%s&pauses=0" % clock

    def reload_and_resume(self, page, before):
        """Reloads PAGE, waits until the kept run is handed back, and checks
        that the canvas is the picture BEFORE."""
        page.reload()
        state = page.wait_state("s.resumed !== null && s.waiting")
        got = page.canvas_rgb()
        if got != before:
            base.write_png(os.path.join(self.work, "resumed.png"), got, 640, 400)
            base.write_png(os.path.join(self.work, "left.png"), before, 640, 400)
            self.fail("the resumed picture differs: " + base.first_difference(got, before, 640))
        return state

    def test_a_reload_mid_battle_comes_back_to_the_screen_it_left(self):
        page, _ = self.play(MID_BATTLE + "<snap:mid>", clock=CLOCK)
        page.settle()
        state = self.reload_and_resume(page, page.canvas_rgb())
        self.assertEqual(state["resumed"]["keys"], len(base.parse_script(MID_BATTLE)))
        self.assertEqual(state["keysTaken"], 0)
        # Played on, and reloaded again: the kept run goes on from the resume.
        self.play("<RET><LEFT><RET><snap:later>", clock=CLOCK, page=page, before=MID_BATTLE)
        page.settle()
        self.reload_and_resume(page, page.canvas_rgb())
        # The end of that battle stores its one line, as if no reload had been.
        _, headless = self.play("<DOWN><DOWN><DOWN><DOWN><RET><snap:question>N<RET><snap:final>",
                                clock=CLOCK, page=page, before=MID_BATTLE + "<RET><LEFT><RET>")
        page.wait_state("s.ended === 0")
        self.assertEqual(page.stored_results(), headless.kiroku())
        self.assertEqual(headless.kiroku().count(b"\r\n"), 1)
        # That run ended: the next visit starts at the title.
        page.reload()
        state = page.wait_state("s.waiting")
        self.assertIsNone(state["resumed"])
        self.play("<snap:title>", page=page)

    def test_a_reload_in_a_later_game_plays_only_that_game_again(self):
        # The first game shows the U-boats, which the second keeps. Reloaded
        # right where the second began, then in its battle: the picture and
        # the results of the whole run, from the second game's keys alone,
        # and the player's battles keep its recording from the title.
        first = "<RET><RET>25Y<RET>0<RET><DOWN><DOWN><DOWN><DOWN><RET>Y<RET>"
        page, _ = self.play(first + "<snap:begun>", clock=CLOCK)
        page.settle()
        state = self.reload_and_resume(page, page.canvas_rgb())
        self.assertEqual(state["resumed"]["keys"], 0)
        second = "<RET>1<RET><RET><RIGHT><RET>"
        self.play(second + "<snap:second>", clock=CLOCK, page=page, before=first)
        page.settle()
        state = self.reload_and_resume(page, page.canvas_rgb())
        self.assertEqual(state["resumed"]["keys"], len(base.parse_script(second)))
        _, headless = self.play("<DOWN><DOWN><DOWN><DOWN><RET><snap:question>", clock=CLOCK, page=page,
                                before=first + second)
        page.settle()
        self.assertEqual(page.stored_results(), headless.kiroku())
        self.assertEqual(headless.kiroku().count(b"\r\n"), 2)
        battles = json.loads(page.evaluate("localStorage.getItem('escort-battles')"))
        recorded = [name for kind, name in base.parse_script(battles[0]["keys"]) if kind == "key"]
        whole = first + second + "<DOWN><DOWN><DOWN><DOWN><RET>"
        self.assertEqual(recorded, [name for _, name in base.parse_script(whole)])
        self.assertEqual(battles[0]["start"], "")

    def test_the_browser_closed_and_opened_again_comes_back(self):
        profile = tempfile.mkdtemp(prefix="kept-profile-", dir=self.work)
        first = cdp.Browser(base.ARGS.chromium, self.work, profile=profile)
        try:
            page = first.new_page(None)
            page.navigate(self.server.url + self.query())
            page.type_keys([name for _, name in base.parse_script(MID_BATTLE)])
            page.settle()
            left = page.canvas_rgb()
        finally:
            first.close()
        second = cdp.Browser(base.ARGS.chromium, self.work, profile=profile)
        try:
            page = second.new_page(None)
            mark = len(second.events)
            page.send("Page.navigate", {"url": self.server.url + self.query()})
            second.wait_event("Page.loadEventFired", page.session, since=mark)
            page.keys_sent = 0
            page.wait_state("s.resumed !== null && s.waiting")
            self.assertEqual(page.canvas_rgb(), left)
            _, headless = self.play("<DOWN><DOWN><DOWN><DOWN><RET><snap:question>N<RET>", clock=CLOCK,
                                    page=page, before=MID_BATTLE)
            page.wait_state("s.ended === 0")
            self.assertEqual(page.stored_results(), headless.kiroku())
            self.assertEqual(headless.kiroku().count(b"\r\n"), 1)
        finally:
            second.close()

    def test_a_run_kept_by_another_build_starts_anew_and_keeps_the_results(self):
        page, _ = self.play(QUIT_BATTLE + "<snap:question>" + ANOTHER_START + "<RET><snap:battle>",
                            clock=CLOCK)
        page.settle()
        stored = page.stored_results()
        self.assertEqual(stored.count(b"\r\n"), 1)
        self.assertIsNotNone(page.stored_file("/escort/run/keys"))
        page.evaluate(
            "new Promise((done, fail) => { const open = indexedDB.open('/escort');"
            " open.onsuccess = () => { const store = open.result.transaction(['FILE_DATA'], 'readwrite')"
            "  .objectStore('FILE_DATA'); const get = store.get('/escort/run/build');"
            "  get.onsuccess = () => { const entry = get.result;"
            "   entry.contents = new TextEncoder().encode('another build\\n');"
            "   store.put(entry, '/escort/run/build').onsuccess = () => { open.result.close(); done(); }; }; };"
            " open.onerror = () => fail(open.error); })")
        page.reload()
        state = page.wait_state("s.waiting")
        self.assertIsNone(state["resumed"])
        self.assertIn("別の版", page.evaluate("document.getElementById('message').textContent"))
        self.play("<snap:title><RET><RET>3<snap:history>", page=page, kiroku=stored)
        self.assertEqual(page.stored_results(), stored)

    def edit_stored(self, page, path, edit):
        """Changes the file PATH in the page's IndexedDB, as a hand in the
        browser's storage would: EDIT is a JavaScript expression of the old
        text (old) giving the new."""
        page.evaluate(
            "new Promise((done, fail) => { const open = indexedDB.open('/escort');"
            " open.onsuccess = () => { const store = open.result.transaction(['FILE_DATA'], 'readwrite')"
            "  .objectStore('FILE_DATA'); const get = store.get(%s);"
            "  get.onsuccess = () => { const entry = get.result;"
            "   const old = new TextDecoder().decode(entry.contents);"
            "   entry.contents = new TextEncoder().encode(%s);"
            "   store.put(entry, %s).onsuccess = () => { open.result.close(); done(); }; }; };"
            " open.onerror = () => fail(open.error); })" % (json.dumps(path), edit, json.dumps(path)))

    def test_a_kept_run_never_outranks_the_results(self):
        # Left in the second battle, one stored. The kept run then claims to
        # have begun from other results, or has keys added that would store
        # a battle never played: dropped with the page's notice, the stored
        # results as they were.
        for path, edit in [("/escort/run/KIROKU.DAT", "'9,9,9,9,9\\r\\n'"),
                           ("/escort/run/keys", "old + '<DOWN><DOWN><DOWN><DOWN><RET>\\n'")]:
            with self.subTest(path=path):
                self.fresh_context()
                page, _ = self.play(QUIT_BATTLE + "<snap:question>" + ANOTHER_START + "<RET><snap:battle>",
                                    clock=CLOCK)
                page.settle()
                stored = page.stored_results()
                self.assertEqual(stored.count(b"\r\n"), 1)
                self.edit_stored(page, path, edit)
                page.reload()
                state = page.wait_state("s.waiting")
                self.assertIsNone(state["resumed"])
                self.assertIn("今の成績から始まったものではありません",
                              page.evaluate("document.getElementById('message').textContent"))
                self.play("<snap:title><RET><RET>3<snap:history>", page=page, kiroku=stored)
                self.assertEqual(page.stored_results(), stored)

    def test_a_damaged_results_file_can_be_saved_and_started_afresh(self):
        page, _ = self.play(QUIT_BATTLE + "<snap:question>", clock=CLOCK)
        page.settle()
        self.edit_stored(page, "/escort/KIROKU.DAT", "old + '1,2,3\\r\\n'")
        page.reload()
        page.wait_for("!document.getElementById('fresh-results').hidden")
        self.assertIn("壊れていて", page.evaluate("document.getElementById('notice').textContent"))
        # ... and it stays after the kept run's write-backs, which went well.
        page.wait_state("s.waiting && s.resultsKept > 0")
        self.assertEqual(page.evaluate("[document.getElementById('notice').hidden,"
                                       " document.getElementById('notice').textContent.includes('壊れていて')]"),
                         [False, True])
        # The copy is the file as it is.
        page.evaluate("window.copied = null; const create = URL.createObjectURL;"
                      " URL.createObjectURL = (blob) => { window.copied = blob; return create(blob); }")
        page.evaluate("document.getElementById('copy-results').click()")
        copied = page.evaluate("window.copied.text()")
        self.assertEqual(copied, page.stored_results().decode())
        self.assertTrue(copied.endswith("1,2,3\r\n"))
        mark = len(self.browser.events)
        page.evaluate("document.getElementById('fresh-results').click()")
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.keys_sent = 0
        page.wait_state("s.waiting")
        self.assertEqual(page.stored_results(), b"")
        self.assertTrue(page.evaluate("document.getElementById('fresh-results').hidden"))
        self.play("<snap:title><RET><RET>3<snap:history>", page=page)

    def click(self, page, selector):
        box = page.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
        for kind in ("mousePressed", "mouseReleased"):
            page.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})

    def click_and_wait_for_the_title(self, page, selector):
        mark = len(self.browser.events)
        self.click(page, selector)
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.keys_sent = 0
        state = page.wait_state("s.waiting")
        self.assertIsNone(state["resumed"])
        # The run kept now is the new one, at the title: no keys yet.
        kept = page.stored_file("/escort/run/keys").decode()
        self.assertEqual([line for line in kept.splitlines() if not line.startswith("#")], [])
        self.play("<snap:title>", page=page)

    def test_new_game_asks_before_it_drops_the_game_in_progress(self):
        page, _ = self.play(MID_BATTLE + "<snap:mid>", clock=CLOCK)
        page.settle()
        origin = page.evaluate("performance.timeOrigin")
        self.click(page, "#new")
        page.wait_for("document.getElementById('new-question').open")
        self.assertIn("成績は残ります", page.evaluate("document.getElementById('new-question').textContent"))
        # Keys go to the question, not to the game.
        page.press("DOWN")
        self.assertEqual(page.wait_state("true")["keysTaken"], page.keys_sent)
        # "Keep playing": the same page, the game where it was.
        self.click(page, "#new-keep")
        page.wait_for("!document.getElementById('new-question').open")
        self.assertEqual(page.evaluate("performance.timeOrigin"), origin)
        self.play("<RET><snap:on>", clock=CLOCK, page=page, before=MID_BATTLE)
        # Asked again and answered: the game goes, the results stay.
        self.click(page, "#new")
        page.wait_for("document.getElementById('new-question').open")
        self.click_and_wait_for_the_title(page, "#new-drop")

    def test_new_game_at_the_title_or_after_the_end_asks_nothing(self):
        page = self.open_page(self.query())
        page.wait_state("s.waiting")
        self.click_and_wait_for_the_title(page, "#new")
        self.play(QUIT_BATTLE + "N<RET>", clock=CLOCK, page=page)
        page.wait_state("s.ended === 0")
        self.click_and_wait_for_the_title(page, "#new")

    def test_site_data_cleared_then_storage_back_keeps_every_line(self):
        page = self.browser.new_page(self.context)
        # Storage that the browser does not give back for a while.
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.refuseOpen = false; const open = IDBFactory.prototype.open;"
            "IDBFactory.prototype.open = function () { if (window.refuseOpen)"
            " throw new DOMException('storage is off', 'UnknownError');"
            " return open.apply(this, arguments); };")})
        page.navigate(self.server.url + self.query())
        self.play(QUIT_BATTLE + "<snap:question>", clock=CLOCK, page=page)
        self.assertEqual(page.stored_results().count(b"\r\n"), 1)
        origin = self.server.url.rstrip("/")
        page.send("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
        page.evaluate("window.refuseOpen = true")
        earlier = QUIT_BATTLE
        self.play(ANOTHER_BATTLE + "<snap:question>", clock=CLOCK, page=page, before=earlier)
        earlier += ANOTHER_BATTLE
        notice = page.evaluate("document.getElementById('notice').textContent")
        self.assertIn("保存領域を消したか閉じた", notice)
        page.evaluate("window.refuseOpen = false")
        _, headless = self.play(ANOTHER_BATTLE + "<snap:question>", clock=CLOCK, page=page,
                                before=earlier)
        page.wait_state("document.getElementById('notice').hidden")
        self.assertEqual(headless.kiroku().count(b"\r\n"), 3)
        self.assertEqual(page.stored_results(), headless.kiroku())
        # The kept run came back with them: a reload resumes at the question.
        page.settle()
        self.reload_and_resume(page, page.canvas_rgb())

    # --- Figures ---------------------------------------------------------

    def test_figures(self):
        """Not a timed test: prints how long a 300-turn battle takes to come
        back, and what its kept run holds."""
        script = START_BATTLE + "<RET>" * 300
        page = self.open_page(self.query("00:00:01"))
        page.type_keys([name for _, name in base.parse_script(script)])
        page.settle(timeout_s=120)
        before = page.canvas_rgb()
        sizes = {name: len(page.stored_file("/escort/run/" + name) or b"")
                 for name in ("keys", "KIROKU.DAT", "build")}
        times = {}
        for rate in (1, 4):
            page.send("Emulation.setCPUThrottlingRate", {"rate": rate})
            runs = []
            for _ in range(3):
                state = self.reload_and_resume(page, before)
                page.wait_state("s.firstPaintMs !== null")
                runs.append(page.wait_state("true")["firstPaintMs"])
            times[rate] = statistics.median(runs)
            self.assertEqual(state["resumed"]["keys"], len(base.parse_script(script)))
        page.send("Emulation.setCPUThrottlingRate", {"rate": 1})
        sys.stderr.write(
            "\nfigure: a 300-turn battle back on the screen %.0f ms after navigation"
            " (%.0f ms with the processor 4x slower)\n"
            "figure: its kept run in IndexedDB: %d bytes of keys, %d of results, %d of build (%s)\n" % (
                times[1], times[4], sizes["keys"], sizes["KIROKU.DAT"], sizes["build"],
                json.dumps(sizes)))


if __name__ == "__main__":
    sys.exit(base.main())
