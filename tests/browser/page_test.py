# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The browser page in Debian's headless Chromium: key scripts typed as real
key events, the canvas compared pixel for pixel with escort-headless
snapshots of the same keys, the results kept in IndexedDB across reloads,
and the page's own parts (full screen, saved picture, messages; the fit, the pad,
the language and offline play are in phone_test.py).

usage: page_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import gzip
import os
import statistics
import sys
import tempfile
import time

import base
import driver
from base import QUIT_BATTLE, START_BATTLE, BrowserTestCase, Headless, headless_script, parse_script, png_rgb


class PageTest(BrowserTestCase):
    # --- The game as the headless runner plays it -------------------------

    def test_start_up_screens(self):
        # The title, the briefing, the main menu; the settings screen with a
        # typed answer (its caret where it waits) corrected by Backspace, a
        # keypad digit with NumLock off and a capital letter; the empty
        # history.
        page, _ = self.play("<snap:title><RET><snap:page1><RET><snap:page2>"
                            "2<snap:settings>4<snap:asked><KP9><snap:typed><BS><snap:corrected>1<RET>"
                            "<snap:factor>1Y<RET><snap:uboats>0<snap:announce><RET><snap:battle>")
        page.close()
        # The game left unfinished would come back: a first visit again.
        self.fresh_context()
        self.play("<RET><RET>3<snap:history>")

    def test_english(self):
        self.play("<snap:title><RET><snap:page1><RET><snap:page2>1<RET><snap:battle>", lang="en")

    def test_battle_quit_is_stored_and_kept_after_a_reload(self):
        page, headless = self.play(QUIT_BATTLE + "<snap:question>N<RET><snap:final>", clock="12:34:56")
        state = page.wait_state("s.ended !== null")
        self.assertEqual(state["ended"], 0)
        self.assertEqual(page.stored_results(), headless.kiroku())
        self.assertEqual(page.stored_results(), b"1,100,10,0,0\r\n")

        # The next visit reads what the last one stored.
        page.reload()
        self.play("<RET><RET>3<snap:history>", kiroku=headless.kiroku(), page=page)
        page.settle()
        history = page.canvas_rgb()
        # The tab closed and opened again: back at the history it showed.
        page.close()
        page = self.open_page()
        page.wait_state("s.resumed !== null && s.waiting")
        self.assertEqual(page.canvas_rgb(), history)

    def test_battle_ending_in_a_torpedo_hit(self):
        self.play(START_BATTLE + "<RET>" * 24 + "<snap:closing><RET><snap:sunk>N<RET><snap:final>",
                  clock="12:34:06")

    def test_depth_charge_attack(self):
        page, headless = self.play(
            "<RET><RET>25Y<RET>0<RET>"
            "<RIGHT><RET><RET><RET><RET><LEFT><RET><RET><LEFT><RET><RIGHT><RET><RET>"
            "<LEFT><DOWN><DOWN><LEFT><RET><DOWN><SP><RIGHT><SP><RIGHT><SP><snap:marked>"
            "<DOWN><SP>79<RET><RET><snap:dropped><RET><RET><RET><RET><snap:before>"
            "<RET><snap:explosion>", clock="00:00:27")
        self.assertEqual(page.wait_state("true")["beeps"], headless.beeps)

    def test_the_end_keeps_the_picture_and_offers_to_start_again(self):
        page, _ = self.play(QUIT_BATTLE + "N<RET><snap:final>")
        page.wait_state("s.ended === 0")
        self.assertTrue(page.evaluate("!document.getElementById('again').hidden"))
        self.assertIn("終わりました", page.evaluate("document.getElementById('message').textContent"))
        # Return starts the game again, from the title; the button does too.
        page.press("RET")
        page.wait_state("s.ended === null")
        self.assertTrue(page.evaluate("document.getElementById('again').hidden"))
        page.keys_sent = page.wait_state("true")["keysTaken"]
        self.play("<snap:title><RET><snap:page1>", page=page)

    def test_keys_typed_during_pauses_wait_their_turn(self):
        # The game's own pace, but a wait coefficient of 1 so that its pauses
        # last milliseconds: the whole game typed in one go, while it pauses.
        script = "<RET><RET>241<RET>0<RET><DOWN><DOWN><DOWN><DOWN><RET>N<RET>"
        headless = Headless(self.work, headless_script(parse_script(script)), "00:00:00", b"")
        page = self.open_page("?clock=00:00:00")
        page.type_keys([name for _, name in parse_script(script)])
        page.wait_state("s.ended === 0")
        self.expect_picture(page, headless.png("final"), "final")
        self.assertEqual(page.stored_results(), headless.kiroku())
        # Every beep reaches the bell; beeps in a row beyond half a second of
        # sound are dropped, as in the window.
        state = page.wait_state("true")
        self.assertEqual(state["beeps"], headless.beeps)
        if page.evaluate("window.escortPage.audioState()") == "running":
            self.assertGreater(state["tones"], 0)


    def test_beeps_asked_for_while_the_sound_starts_sound_once_it_runs(self):
        # A sound that runs only some time after the first key, as Firefox's
        # does, counting the tones it is given.
        late_audio = (
            "window.tonesStarted = 0;"
            "class Node { constructor() { this.frequency = {}; this.gain = {}; }"
            " connect(next) { return next; } start() { window.tonesStarted += 1; } stop() {} }"
            "window.AudioContext = class extends EventTarget {"
            " constructor() { super(); this.state = 'suspended'; this.t0 = performance.now(); this.destination = {};"
            "  setTimeout(() => { this.state = 'running'; this.dispatchEvent(new Event('statechange')); }, %d); }"
            " get currentTime() { return (performance.now() - this.t0) / 1000; }"
            " resume() { return Promise.resolve(); }"
            " createOscillator() { return new Node(); } createGain() { return new Node(); } };")
        # How long the sound takes to run, and the tones the three beeps then
        # give: all, or none when it came too late to be the keys' sound.
        for starts_ms, tones in ((600, 3), (2500, 0)):
            with self.subTest(starts_ms=starts_ms):
                page = self.browser.new_page(self.context)
                try:
                    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": late_audio % starts_ms})
                    page.navigate(self.url + "?pauses=0&clock=00:00:00")
                    page.wait_state("s.waiting")
                    for name in ("RET", "RET", "1"):
                        page.type_keys([name])
                        time.sleep(0.1)
                    page.settle()
                    self.assertEqual(page.evaluate("window.tonesStarted"), 0)
                    page.wait_state("s.beeps === 3")
                    time.sleep(starts_ms / 1000 + 0.3)
                    self.assertEqual(page.evaluate("window.tonesStarted"), tones)
                    self.assertEqual(page.wait_state("true")["tones"], tones)
                finally:
                    page.close()

    # --- The page around the picture -----------------------------------

    def test_the_folder_plays_from_any_path(self):
        root = tempfile.mkdtemp(prefix="web-root-", dir=self.work)
        os.makedirs(os.path.join(root, "games"))
        os.symlink(base.ARGS.site, os.path.join(root, "games", "escort"))
        server = driver.Server(root)
        try:
            page = self.browser.new_page(self.context)
            page.navigate(server.url + "games/escort/?pauses=0&clock=00:00:00")
            self.play("<snap:title><RET><snap:page1>", page=page)
            self.assertEqual(page.evaluate(
                "(() => { const c = document.getElementById('screen');"
                " return [c.width, c.height, c.getContext('2d').getContextAttributes().alpha]; })()"),
                [640, 400, False])
        finally:
            server.close()

    def test_save_picture_downloads_the_unscaled_picture(self):
        page, headless = self.play("<RET><RET><snap:menu>")
        downloads = tempfile.mkdtemp(prefix="downloads-", dir=self.work)
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads,
                                                          "browserContextId": self.context,
                                                          "eventsEnabled": True})
        mark = len(self.browser.events)
        box = page.evaluate("(() => { const r = document.getElementById('save').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            page.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})
        begin = self.browser.wait_event("Browser.downloadWillBegin", since=mark)
        name = begin["params"]["suggestedFilename"]
        self.assertRegex(name, r"^escort-\d{8}-\d{6}\.png$")
        event = self.browser.wait_event("Browser.downloadProgress", since=mark,
                                        where=lambda params: params["state"] != "inProgress")
        self.assertEqual(event["params"]["state"], "completed")
        got, width, height = png_rgb(os.path.join(downloads, name))
        self.assertEqual((width, height), (640, 400))
        self.assertEqual(got, png_rgb(headless.png("menu"))[0])
        # The game heard nothing of it: the menu still waits for its key.
        self.play("3<snap:history>", page=page, before="<RET><RET>")

    def test_f11_toggles_full_screen(self):
        page, _ = self.play("<snap:title>")
        page.press("F11")
        page.wait_for("document.fullscreenElement === document.documentElement", timeout_s=10)
        self.assertEqual(page.evaluate("getComputedStyle(document.getElementById('bar')).display"), "none")
        page.press("F11")
        page.wait_for("document.fullscreenElement === null", timeout_s=10)
        self.assertEqual(page.wait_state("true")["keysTaken"], 0)

    def test_keys_the_game_does_not_take_stay_with_the_browser(self):
        page, _ = self.play("<snap:title>")
        page.evaluate("window.seen = []; window.addEventListener('keydown',"
                      " e => window.seen.push([e.key, e.defaultPrevented]))")
        page.press("F12")
        page.press("a", modifiers=2)  # Ctrl+A
        page.press("RET")
        page.keys_sent += 1
        page.settle()
        self.assertEqual(page.evaluate("window.seen"), [["F12", False], ["a", False], ["Enter", True]])

    def test_the_help_panel_holds_the_keys_until_it_is_closed(self):
        page, _ = self.play("<snap:title>")
        # Opened by a click: the panel in the page's language, the keys its own.
        page.evaluate("document.getElementById('help').dispatchEvent(new MouseEvent('click', {detail: 1}))")
        page.wait_for("document.getElementById('help-panel').open")
        shown = page.evaluate("[...document.querySelectorAll('#help-panel [data-help]')]"
                              ".filter(e => !e.hidden).map(e => e.lang)")
        self.assertEqual(shown, [page.evaluate("document.documentElement.lang")])
        self.assertIn("スペース", page.evaluate("document.getElementById('help-panel').innerText"))
        for key in ["1", "DOWN", "y"]:
            page.press(key)
        page.press("ESC")
        page.wait_for("!document.getElementById('help-panel').open")
        self.assertEqual(page.wait_state("true")["keysTaken"], 0)
        # Closed, the keys are the game's again.
        page.type_keys(["RET"])
        page.settle()

    def test_the_help_words_come_when_the_panel_first_opens(self):
        page, _ = self.play("<snap:title>")
        words = "document.querySelectorAll('#help-panel [data-help]').length"
        alert = "(document.querySelector('#help-panel [role=alert]') || {}).textContent || ''"
        opened = "document.getElementById('help').dispatchEvent(new MouseEvent('click', {detail: 1}))"
        # None in the page before: its first picture waits for none of them.
        self.assertEqual(page.evaluate(words), 0)
        # The network gone: the panel says so, and the next opening asks again.
        page.evaluate("window.realFetch = fetch; window.fetch = () => Promise.reject(new TypeError('offline'))")
        page.evaluate(opened)
        page.wait_for("document.getElementById('help-panel').open")
        self.assertIn("遊び方", page.evaluate(alert))
        self.assertEqual(page.evaluate(words), 0)
        page.press("ESC")
        page.wait_for("!document.getElementById('help-panel').open")
        page.evaluate("window.fetch = realFetch")
        page.evaluate(opened)
        page.wait_for("document.getElementById('help-panel').open")
        self.assertEqual(page.evaluate(words), 2)
        self.assertEqual(page.evaluate(alert), "")

    # --- Results ---------------------------------------------------------

    def test_a_failed_write_back_is_shown_and_tried_again(self):
        page = self.browser.new_page(self.context)
        # IndexedDB takes the write and then aborts it, as when the disk is
        # full: IDBFS itself reports nothing.
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.refuseWrites = false; const put = IDBObjectStore.prototype.put;"
            "IDBObjectStore.prototype.put = function () { const request = put.apply(this, arguments);"
            " if (window.refuseWrites) this.transaction.abort(); return request; };")})
        page.navigate(self.server.url + "?pauses=0&clock=00:00:00")
        self.play(START_BATTLE + "<snap:battle>", page=page)
        page.evaluate("window.refuseWrites = true")
        # The notice shows as soon as the first write-back fails, not after
        # the second try has waited out IndexedDB's silence.
        page.type_keys(["DOWN", "DOWN", "DOWN", "DOWN", "RET"])
        page.wait_for("!document.getElementById('notice').hidden", timeout_s=5)
        self.play("<snap:question>", page=page, before=START_BATTLE + "<DOWN><DOWN><DOWN><DOWN><RET>")
        notice = page.evaluate("document.getElementById('notice').textContent")
        self.assertIn("保存できませんでした", notice)
        self.assertTrue(page.evaluate("!document.getElementById('notice').hidden"))
        self.assertEqual(page.stored_results(), b"")

        page.evaluate("window.refuseWrites = false")
        page.wait_state("document.getElementById('notice').hidden", timeout_s=15)
        self.assertEqual(page.stored_results(), b"1,100,10,0,0\r\n")

    def test_results_that_cannot_be_read_are_not_written_over(self):
        page, first = self.play(QUIT_BATTLE + "<snap:question>Y<RET>", clock="00:00:07")
        page.wait_state("s.waiting")
        stored = page.stored_results()
        self.assertEqual(stored, first.kiroku())
        # Reading fails once, at the start of the next visit.
        script = page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "let failures = 1; const open = IDBIndex.prototype.openKeyCursor;"
            "IDBIndex.prototype.openKeyCursor = function () { if (failures-- > 0)"
            " throw new DOMException('the disk is not ready', 'UnknownError');"
            " return open.apply(this, arguments); };")})["identifier"]
        page.reload()
        self.play(QUIT_BATTLE + "<snap:question>", clock="00:00:07", page=page)
        self.assertEqual(page.stored_results(), stored)
        self.assertIn("読めませんでした", page.evaluate("document.getElementById('notice').textContent"))

        page.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
        page.reload()
        # The first visit's game, left unfinished after its battle, comes back.
        self.play("<RET>3<snap:history>", clock="00:00:07", page=page, before=QUIT_BATTLE + "Y<RET>")

    def test_without_indexeddb_the_game_plays_and_says_its_results_are_not_kept(self):
        page = self.browser.new_page(self.context)
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "Object.defineProperty(window, 'indexedDB', { get: () => undefined });")})
        page.navigate(self.server.url + "?pauses=0&clock=00:00:00")
        self.play("<snap:title>" + QUIT_BATTLE + "<snap:question>", page=page)
        self.assertIn("読めませんでした", page.evaluate("document.getElementById('notice').textContent"))

    def test_a_second_page_waits_for_the_first(self):
        first, _ = self.play("<RET><snap:page1>")
        second = self.browser.new_page(self.context)
        second.navigate(self.server.url + "?pauses=0")
        second.wait_for("!document.getElementById('waiting').hidden")
        self.assertIsNone(second.wait_state("true")["firstPictureMs"])
        # Said in full over the picture, which no tap reaches.
        self.assertEqual(second.evaluate("document.getElementById('waiting').textContent"),
                         "escort はこのブラウザの別のタブかウィンドウで開いています。そちらを閉じると、ここで始まります。")
        self.assertEqual(second.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)"
            "  .closest('#waiting') !== null; })()"), True)
        # Keys typed meanwhile are not played once it starts.
        second.type_keys(["RET", "RET", "3"])
        self.assertIsNone(second.wait_state("true")["resumed"])
        first.close()
        # Holding the lock now, it takes up the game the first one left.
        state = second.wait_state("s.firstPictureMs !== null && s.waiting")
        self.assertEqual(state["resumed"]["keys"], 1)
        self.assertEqual(state["keysTaken"], 0)
        self.assertTrue(second.evaluate("document.getElementById('waiting').hidden"))
        second.keys_sent = 0
        self.play("<snap:page1>", page=second, before="<RET>")

    def test_parameters_that_are_not_understood_keep_the_game_from_starting(self):
        for query, why in (("?clock=25:00:00", 'clock wants HH:MM:SS, not "25:00:00"'),
                           ("?clock=12:00", 'clock wants HH:MM:SS, not "12:00"'),
                           ("?pauses=no", 'pauses wants 0 or 1, not "no"'),
                           ("?clock=00:00:00&lang=fr", 'lang wants ja or en, not "fr"'),
                           # Shown as text, never read as HTML.
                           ("?clock=%3Cb%3E1%3C/b%3E", 'clock wants HH:MM:SS, not "<b>1</b>"')):
            with self.subTest(query=query):
                page = self.open_page(query)
                page.wait_for("document.getElementById('message').textContent", timeout_s=10)
                self.assertEqual(page.evaluate("document.getElementById('message').textContent"),
                                 "このページは始められません: %s。" % why)
                self.assertEqual(page.evaluate("document.getElementById('message').children.length"), 0)
                self.assertIsNone(page.wait_state("true")["firstPictureMs"])
                # It holds no results, so it offers no new game that would write them.
                self.assertTrue(page.evaluate("document.getElementById('new').hidden"))
                page.close()

    # --- Figures ---------------------------------------------------------

    def test_figures(self):
        """Not a timed test: prints how long the first picture and a key's
        picture take."""
        page = self.open_page("")
        state = page.wait_state("s.firstPaintMs !== null")
        page.close()
        page, _ = self.play(START_BATTLE + "<snap:battle>")
        before = len(page.wait_state("true")["keyToPicture"])
        for name in ["UP", "DOWN"] * 10:
            page.type_keys([name])
            page.settle()
        latencies = page.wait_state("true")["keyToPicture"][before:]
        wasm = os.path.getsize(os.path.join(base.ARGS.site, "escort.wasm"))
        with open(os.path.join(base.ARGS.site, "escort.wasm"), "rb") as f:
            packed = len(gzip.compress(f.read(), 9))
        sys.stderr.write(
            "\nfigure: first picture %.0f ms after navigation (drawn), %.0f ms (shown)\n"
            "figure: key to picture %.1f ms median, %.1f ms at most (%d keys that changed it, pauses off)\n"
            "figure: escort.wasm %d bytes, %d bytes gzip -9\n" % (
                state["firstPictureMs"], state["firstPaintMs"], statistics.median(latencies),
                max(latencies), len(latencies), wasm, packed))

if __name__ == "__main__":
    sys.exit(base.main())
