# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The page on phones, tablets and desktop windows, in Debian's headless
Chromium: a battle played by taps on the pad alone and compared pixel for
pixel with escort-headless, the picture's place and scale, held keys, the
page's language, loading, and playing offline from the service worker's
copy, also after a new build.

usage: phone_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

import base
import cdp
from base import QUIT_BATTLE, BrowserTestCase, Headless, headless_script, parse_script, png_rgb

# A battle typed in the window under escort --record.
WINDOW_BATTLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recordings", "window_battle.keys")
WEB_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "platform", "web")

PHONE_PORTRAIT = (390, 844, 3)
PHONE_LANDSCAPE = (844, 390, 3)

# Every key the pad has, as the `key` value of the keyboard's key.
PAD_KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", "Backspace",
            "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "-", "y", "n", " "]
# Script tokens as the pad's keys.
PAD_OF_TOKEN = {"RET": "Enter", "BS": "Backspace", "UP": "ArrowUp", "DOWN": "ArrowDown",
                "LEFT": "ArrowLeft", "RIGHT": "ArrowRight", "SP": " "}

# A whole battle that needs every key of the pad: the history, settings
# typed with - . and Backspace, beginner mode, the weapon menu with its sides
# marked by Space and a depth typed, a U-boat sunk, the plot scrolled with
# 4 6 8, the quit row, and no to playing again.
TAPPED_BATTLE = """\
<snap:title><RET><RET>3<snap:history>13<snap:menu>
2<snap:settings>2-3<BS><BS>25.5<RET>5y<RET>0<RET><snap:battle>
<RIGHT><RET><RET><RET><RET><LEFT><RET><RET><LEFT><RET><RIGHT><RET><RET>
<LEFT><DOWN><DOWN><LEFT><RET><snap:weapon><DOWN><SP><RIGHT><SP><RIGHT><SP><snap:marked>
<DOWN><SP>79<RET><RET><snap:dropped><RET><RET><RET><RET><RET><snap:explosion>
46<snap:scrolled>8<UP><UP><UP><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><RET><snap:question>n<RET><snap:final>
"""


def emulate(page, width, height, ratio, touch):
    page.send("Emulation.setDeviceMetricsOverride",
              {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5 if touch else 1})


def next_frame(page):
    page.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")


def box(page, selector):
    return page.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                         " return {x: r.left, y: r.top, w: r.width, h: r.height}; })()" % json.dumps(selector))


def overlap(a, b):
    """Whether two boxes (box() or page_box()'s) share any area."""
    return (a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"]
            and a["y"] < b["y"] + b["h"] and b["y"] < a["y"] + a["h"])


def pad_button(key):
    return "#pad button[data-key=%s]" % json.dumps(key)


def touch(page, key, hold_s=0.0):
    """A finger on the pad's KEY, held HOLD_S seconds, then lifted."""
    b = box(page, pad_button(key))
    point = {"x": b["x"] + b["w"] / 2, "y": b["y"] + b["h"] / 2}
    page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    if hold_s:
        time.sleep(hold_s)
    page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


OFFLINE = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


def go_offline(browser, page):
    """No network for PAGE and for the service workers: their fetches are
    their own, past the page's emulation."""
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", OFFLINE)
    for target in browser.send("Target.getTargets")["targetInfos"]:
        if target["type"] == "service_worker":
            session = browser.send("Target.attachToTarget", {"targetId": target["targetId"],
                                                             "flatten": True})["sessionId"]
            browser.send("Network.enable", session=session)
            browser.send("Network.emulateNetworkConditions", OFFLINE, session=session)


def pad_key(name):
    if name in PAD_OF_TOKEN:
        return PAD_OF_TOKEN[name]
    assert len(name) == 1 and name in PAD_KEYS, name
    return name


class PhoneTest(BrowserTestCase):
    # The site through a link, so that a test can put another build behind
    # the same address.
    site_path = "escort/"

    # --- Helpers ---------------------------------------------------------

    def open_page(self, query="?pauses=0&clock=00:00:00", size=PHONE_PORTRAIT, touch_screen=True,
                  before_load=None):
        page = self.browser.new_page(self.context)
        emulate(page, *size, touch_screen)
        if before_load:
            before_load(page)
        page.navigate(self.url + query)
        if before_load is None:
            self.wait_laid_out(page)
        return page

    def wait_laid_out(self, page):
        """The bar takes its last button once the game's code runs, and the
        pad moves up with it: a tap before then may miss its key."""
        page.wait_for("!document.getElementById('new').hidden || !document.getElementById('waiting').hidden")
        next_frame(page)

    def tap_script(self, page, script, clock, lang="ja"):
        """Taps SCRIPT's keys on the pad, the keys up to each snapshot in
        one go, and compares the canvas with escort-headless's snapshot
        there. Returns the headless run."""
        steps = parse_script(script)
        headless = Headless(self.work, headless_script(steps), clock, b"", lang)
        for kind, name in steps:
            if kind == "key":
                touch(page, pad_key(name))
                page.keys_sent += 1
                continue
            page.settle()
            self.expect_picture(page, headless.png(name), name)
        return headless

    def page_box(self, page):
        """What the page shows, in CSS pixels: the viewport, how wide the
        page lays out, the picture and the other parts."""
        return page.evaluate(
            "(() => { const r = (id) => { const e = document.getElementById(id);"
            "  if (e.hidden) return null; const b = e.getBoundingClientRect();"
            "  return {x: b.left, y: b.top, w: b.width, h: b.height, right: b.right, bottom: b.bottom}; };"
            " return {vw: innerWidth, vh: innerHeight, layoutWidth: document.documentElement.scrollWidth,"
            "  ratio: devicePixelRatio, picture: r(escortPage.fit.scale ? 'screen' : 'view'),"
            "  scale: escortPage.fit.scale, hint: r('hint'), bar: r('bar'),"
            "  left: r('pad') && r('pad-left'), right: r('pad') && r('pad-right')}; })()")

    # --- A battle by taps ------------------------------------------------

    def test_a_battle_played_by_taps_on_the_pad(self):
        page = self.open_page("?pauses=0&clock=00:00:27")
        page.wait_state("s.waiting")
        self.assertFalse(page.evaluate("document.getElementById('pad').hidden"),
                         "the pad shows by itself for a finger")
        headless = self.tap_script(page, TAPPED_BATTLE, "00:00:27")
        page.wait_state("s.ended === 0")
        self.assertEqual(page.stored_results(), headless.kiroku())
        self.assertEqual(headless.kiroku(), b"16,97,10,0,100\r\n")

        # With the network gone, a reload starts the page and the history
        # shows the battle.
        self.wait_until_kept(page)
        go_offline(self.browser, page)
        page.reload()
        self.wait_laid_out(page)
        steps = parse_script("<RET><RET>3<snap:history>")
        history = Headless(self.work, headless_script(steps), "00:00:27", headless.kiroku())
        for name in ("RET", "RET", "3"):
            touch(page, pad_key(name))
            page.keys_sent += 1
        page.settle()
        self.expect_picture(page, history.png("history"), "history-offline")

    def test_pad_and_keyboard_share_one_queue_in_the_order_pressed(self):
        # Pauses as the game makes them (a wait coefficient of 1): keys
        # pressed meanwhile, by finger and keyboard in turn, wait their turn.
        script = "<RET><RET>241<RET>0<RET><DOWN><DOWN><DOWN><DOWN><RET>n<RET>"
        names = [name for _, name in parse_script(script)]
        headless = Headless(self.work, headless_script(parse_script(script)), "00:00:00", b"")
        page = self.open_page("?clock=00:00:00")
        page.wait_state("s.waiting")
        for i, name in enumerate(names):
            if i % 2:
                page.press(name)
            else:
                touch(page, pad_key(name))
        page.wait_state("s.ended === 0")
        self.expect_picture(page, headless.png("final"), "final")
        self.assertEqual(page.stored_results(), headless.kiroku())

    def test_a_held_key_repeats_until_it_is_let_go(self):
        page = self.open_page()
        # The battle's command menu: every Down moves the cursor a row.
        for name in ["RET", "RET", "1", "RET"]:
            touch(page, pad_key(name))
            page.keys_sent += 1
        page.settle()
        before = page.wait_state("true")["keysTaken"]
        touch(page, "ArrowDown", hold_s=1.0)
        time.sleep(0.2)
        after = page.wait_state("true")["keysTaken"]
        # Once at once, then after half a second twenty a second.
        self.assertGreaterEqual(after - before, 6)
        self.assertLessEqual(after - before, 16)
        self.assertFalse(page.evaluate("document.querySelector(%s).classList.contains('down')"
                                       % json.dumps(pad_button("ArrowDown"))))
        time.sleep(0.3)
        self.assertEqual(page.wait_state("true")["keysTaken"], after, "keys go on after the finger is lifted")

    def test_a_held_return_plays_one_turn_from_the_pad_and_the_keyboard(self):
        page = self.open_page()
        for name in ["RET", "RET", "1", "RET"]:
            touch(page, pad_key(name))
            page.keys_sent += 1
        page.settle()
        enter = dict(cdp.key_event("RET"))
        text = enter.pop("text")
        for how in ("pad", "keyboard"):
            with self.subTest(how=how):
                before = page.wait_state("true")["keysTaken"]
                if how == "pad":
                    touch(page, "Enter", hold_s=1.5)
                else:
                    # As a keyboard sends a key held 1.5 s.
                    page.send("Input.dispatchKeyEvent", dict(enter, type="keyDown", text=text))
                    for _ in range(20):
                        time.sleep(0.05)
                        page.send("Input.dispatchKeyEvent", dict(enter, type="keyDown", text=text, autoRepeat=True))
                    page.send("Input.dispatchKeyEvent", dict(enter, type="keyUp"))
                time.sleep(0.5)
                self.assertEqual(page.wait_state("true")["keysTaken"] - before, 1)

    def test_a_key_shows_that_it_is_held(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        b = box(page, pad_button("5"))
        point = {"x": b["x"] + b["w"] / 2, "y": b["y"] + b["h"] / 2}
        look = ("(() => { const e = document.querySelector(%s);"
                " return [e.classList.contains('down'), getComputedStyle(e).backgroundColor]; })()"
                % json.dumps(pad_button("5")))
        up = page.evaluate(look)
        page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        down = page.evaluate(look)
        page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertEqual(up[0], False)
        self.assertEqual(down[0], True)
        self.assertNotEqual(up[1], down[1])
        self.assertEqual(page.evaluate(look), up)

    # --- The pad ---------------------------------------------------------

    def test_the_pad_has_every_key_large_enough_in_both_orientations(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        self.assertEqual(sorted(page.evaluate(
            "[...document.querySelectorAll('#pad button')].map(b => b.dataset.key)")), sorted(PAD_KEYS))
        for size in (PHONE_PORTRAIT, PHONE_LANDSCAPE, (568, 320, 2)):
            with self.subTest(size=size):
                emulate(page, *size, True)
                next_frame(page)
                shown = self.page_box(page)
                for key in PAD_KEYS:
                    b = box(page, pad_button(key))
                    self.assertGreaterEqual(min(b["w"], b["h"]), 44, key)
                    self.assertLessEqual(b["x"] + b["w"], shown["vw"], key)
                    self.assertLessEqual(b["y"] + b["h"], shown["vh"], key)
                    self.assertFalse(overlap(b, shown["bar"]), (key, b, shown["bar"]))
                # Not a key over the picture or its hint.
                picture, hint = shown["picture"], shown["hint"]
                for block in (shown["left"], shown["right"]):
                    overlaps = (block["x"] < picture["right"] and picture["x"] < block["right"]
                                and block["y"] < hint["bottom"] and picture["y"] < block["bottom"])
                    self.assertFalse(overlaps, (block, picture, hint))

    def test_every_button_takes_a_finger_and_the_pad_keeps_clear_of_the_cut_out(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        for size in (PHONE_PORTRAIT, PHONE_LANDSCAPE, (360, 640, 3)):
            with self.subTest(size=size):
                emulate(page, *size, True)
                next_frame(page)
                # Folded on a phone: every button is in its menu.
                folded = page.evaluate("document.getElementById('bar').classList.contains('folded')")
                self.assertEqual(folded, size[0] < 600 or size[1] < 600)
                if folded:
                    page.evaluate("document.getElementById('more').click()")
                small = page.evaluate(
                    "[...document.querySelectorAll('#bar button')].filter(b => !b.hidden)"
                    ".map(b => [b.id, b.getBoundingClientRect()]).filter(([, r]) => r.width < 44 || r.height < 44)"
                    ".map(([id, r]) => id + ' ' + r.width + 'x' + r.height)")
                self.assertEqual(small, [])
                if folded:
                    # Over the pad, which takes no tap meanwhile; a tap beside
                    # the buttons puts them away.
                    b = box(page, pad_button("Enter"))
                    self.assertEqual(page.evaluate(
                        "document.elementFromPoint(%f, %f).id" % (b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)), "bar")
                    page.evaluate("document.getElementById('bar').click()")
                    self.assertEqual(page.evaluate("document.querySelector('#bar button#new').offsetWidth"), 0)
        # A camera's cut-out at the side of a phone held sideways.
        emulate(page, *PHONE_LANDSCAPE, True)
        page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"left": 40, "right": 30}})
        try:
            page.evaluate("dispatchEvent(new Event('resize'))")
            next_frame(page)
            shown = self.page_box(page)
            self.assertGreaterEqual(shown["left"]["x"], 40)
            self.assertLessEqual(shown["right"]["right"], shown["vw"] - 30)
            bar = page.evaluate("[...document.querySelectorAll('#bar button')].filter(b => b.offsetWidth)"
                                ".map(b => b.getBoundingClientRect()).map(r => [r.left, r.right])")
            self.assertTrue(bar)
            self.assertTrue(all(left >= 40 and right <= shown["vw"] - 30 for left, right in bar), bar)
        finally:
            page.send("Emulation.setSafeAreaInsetsOverride", {"insets": {}})

    def test_the_text_view_shows_at_any_fit_in_rows_a_phone_can_read(self):
        # A small phone: the picture drawn sharp bilinear by a second canvas.
        page = self.open_page(size=(360, 640, 3))
        page.wait_state("s.waiting")
        page.evaluate("document.getElementById('textview').click()")
        shown = page.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " const rows = document.getElementById('rows');"
            " const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
            " return [rows.contains(top), parseFloat(getComputedStyle(rows).fontSize),"
            "  rows.firstElementChild.getBoundingClientRect().height]; })()")
        self.assertEqual(shown[0], True, "the text view is under the picture")
        self.assertGreaterEqual(shown[1], 12)
        self.assertGreaterEqual(shown[2], 12)

    def test_without_full_screen_the_button_goes_and_the_page_says_how(self):
        page = self.open_page(before_load=lambda page: page.send(
            "Page.addScriptToEvaluateOnNewDocument",
            {"source": "delete Element.prototype.requestFullscreen;"}))
        page.wait_state("s.waiting")
        self.assertTrue(page.evaluate("document.getElementById('full').hidden"))
        self.assertIn("ホーム画面に追加", page.evaluate("document.getElementById('message').textContent"))

    def test_the_pad_shows_for_a_finger_and_by_its_button(self):
        # A desktop: no pad until the first touch; then the Keys button
        # hides it, and that stays so after a reload.
        page = self.open_page(size=(1280, 800, 1), touch_screen=False)
        page.wait_state("s.waiting")
        hidden = "document.getElementById('pad').hidden"
        self.assertTrue(page.evaluate(hidden))
        emulate(page, 1280, 800, 1, True)
        page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 600, "y": 300}]})
        page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertFalse(page.evaluate(hidden))
        self.assertEqual(page.evaluate("escortPage.fit.padPlace"), "beside")
        page.evaluate("document.getElementById('keys').click()")
        self.assertTrue(page.evaluate(hidden))
        page.reload()
        page.wait_state("s.waiting")
        self.assertTrue(page.evaluate(hidden))
        # In full screen the pad stays.
        page.evaluate("document.getElementById('keys').click()")
        page.press("F11")
        page.wait_for("document.fullscreenElement", timeout_s=10)
        next_frame(page)
        self.assertFalse(page.evaluate(hidden))
        self.assertGreater(box(page, pad_button("Enter"))["w"], 0)

    def test_touch_leaves_no_zoom_selection_or_scrolling(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        styles = page.evaluate(
            "(() => { const b = getComputedStyle(document.body);"
            " const k = getComputedStyle(document.querySelector('#pad button'));"
            " return [b.touchAction, b.userSelect, b.overscrollBehaviorY, k.touchAction,"
            "  getComputedStyle(document.documentElement).overflow]; })()")
        self.assertEqual(styles, ["manipulation", "none", "none", "none", "hidden"])
        # A double tap on a key is two keys, not a zoom.
        for _ in range(2):
            touch(page, "Enter")
        page.keys_sent = 2
        page.settle()
        self.assertEqual(page.evaluate("visualViewport.scale"), 1)

    # --- The picture -----------------------------------------------------

    def test_the_picture_takes_its_room_never_wider_than_the_screen(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        # (CSS width, height, density, touch): whole multiple or not, and
        # the picture's CSS size where it is pinned.
        cases = [
            (PHONE_PORTRAIT, True, 0, (390, 243.67)),
            (PHONE_LANDSCAPE, True, 0, None),
            # The portrait phone again: after a rotation nothing stays zoomed.
            (PHONE_PORTRAIT, True, 0, (390, 243.67)),
            ((1280, 800, 1), False, 0, None),
            ((1920, 1080, 1), False, 0, None),
            ((1400, 900, 1), False, 2, (1280, 800)),
            ((1400, 900, 2), False, 4, (1280, 800)),
            ((1000, 700, 1.5), False, 0, None),
            ((2600, 1700, 1), False, 4, (2560, 1600)),
            ((820, 1180, 2), True, 0, None),
        ]
        for (width, height, ratio), touch_screen, whole, pinned in cases:
            with self.subTest(width=width, height=height, ratio=ratio):
                emulate(page, width, height, ratio, touch_screen)
                page.evaluate("escortPage.showPad(%s)" % json.dumps(touch_screen))
                # A new density alone may take the page a moment to see.
                page.wait_for("escortPage.fit.ratio === %s" % ratio, timeout_s=5)
                next_frame(page)
                shown = self.page_box(page)
                self.assertEqual((shown["vw"], shown["layoutWidth"]), (width, width))
                picture, hint, bar = shown["picture"], shown["hint"], shown["bar"]
                self.assertEqual(shown["scale"], whole)
                device = (round(picture["w"] * ratio), round(picture["h"] * ratio))
                self.assertAlmostEqual(device[0] / device[1], 1.6, delta=2 / device[1])
                if pinned:
                    self.assertAlmostEqual(picture["w"], pinned[0], delta=0.02)
                    self.assertAlmostEqual(picture["h"], pinned[1], delta=0.02)
                # Inside the screen, over its hint, clear of the bar.
                self.assertGreaterEqual(picture["x"], 0)
                # (CSS lays out in 64ths of a pixel.)
                self.assertLessEqual(picture["right"], width + 0.02)
                self.assertGreaterEqual(picture["y"], 0)
                if hint:
                    self.assertLessEqual(picture["bottom"], hint["y"] + 0.02)
                self.assertFalse(overlap(picture, bar), (picture, bar))
                self.assertFalse(hint and overlap(hint, bar), (hint, bar))
                # The room it had: the width beside the pad, the height
                # between the bar over it or under it and the pad under it,
                # less the hint's.
                room_w = width
                if shown["left"] and shown["left"]["y"] < picture["bottom"]:
                    room_w = shown["right"]["x"] - shown["left"]["right"] - 16
                top = bar["bottom"] if bar["y"] < picture["y"] and bar["right"] - bar["x"] >= width else 0
                bottom = (shown["left"]["y"] - 8 if shown["left"] and shown["left"]["y"] >= picture["bottom"]
                          else bar["y"] if bar["y"] >= picture["bottom"] else height)
                room_h = bottom - top - (hint["bottom"] - hint["y"] if hint else 0)
                fit = min(room_w * ratio / 640, room_h * ratio / 400)
                if whole:
                    self.assertGreaterEqual(whole, 0.9 * fit)
                    self.assertLessEqual(whole, fit)
                else:
                    # The exact fit: the room's width or height to a device
                    # pixel, and no whole multiple within 10 % of it.
                    self.assertAlmostEqual(device[0] / 640, fit, delta=1.5 / 640 * 2)
                    self.assertLess(int(fit), 0.9 * fit)
                if (width, height) >= (1280, 800) and not touch_screen:
                    self.assertTrue(device[0] >= 1280 or picture["bottom"] >= hint["y"] - 1, shown)
                if (width, height) == PHONE_LANDSCAPE[:2]:
                    # Held sideways, nine tenths of the height at least.
                    self.assertGreaterEqual(picture["h"], 351)

    def test_the_picture_follows_a_change_of_density(self):
        page = self.open_page(size=(1400, 900, 1), touch_screen=False)
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("escortPage.fit.ratio"), 1)
        # The window dragged to a denser screen: devicePixelRatio changes.
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": 1400, "height": 900, "deviceScaleFactor": 1.25, "mobile": False})
        page.wait_for("escortPage.fit.ratio === 1.25", timeout_s=5)
        # 900 CSS pixels less the bar and the hint, 1.25 device pixels each:
        # no whole multiple comes near, the exact fit.
        self.assertEqual(page.evaluate("escortPage.fit.scale"), 0)
        self.assertAlmostEqual(page.evaluate("escortPage.fit.h"), 1059, delta=2)

    def test_a_fraction_of_a_scale_is_sharp_bilinear(self):
        # Each picture pixel first a square of the next whole multiple, then
        # smoothly down to the screen: what the screen shows, row by row
        # (some of them), against that rule computed here.
        page = self.open_page()
        page.type_keys(["RET"])
        page.settle()
        want, _, _ = png_rgb(Headless(self.work, "<RET><snap:page1>", "00:00:00", b"").png("page1"))
        self.assertEqual(page.evaluate("escortPage.fit.scale"), 0)
        # The game's canvas, under the view, is still the picture screen
        # readers find.
        nodes = page.send("Accessibility.getFullAXTree")["nodes"]
        self.assertIn("image", [n.get("role", {}).get("value") for n in nodes if not n.get("ignored")])
        picture = self.page_box(page)["picture"]
        shot = os.path.join(self.work, "sharp-bilinear.png")
        page.screenshot(shot, clip={"x": picture["x"], "y": picture["y"],
                                    "width": picture["w"], "height": picture["h"]})
        got, width, height = png_rgb(shot)
        self.assertEqual((width, height), tuple(page.evaluate("[escortPage.fit.w, escortPage.fit.h]")))
        scale = -(-width // 640)  # the next whole multiple
        worst = 0
        for y in range(3, height, 41):
            v = (y + 0.5) * 400 * scale / height - 0.5
            for x in range(width):
                u = (x + 0.5) * 640 * scale / width - 0.5
                expected = [0.0, 0.0, 0.0]
                for (sx, sy, weight) in self.bilinear_taps(u, v, 640 * scale, 400 * scale):
                    p = ((sy // scale) * 640 + sx // scale) * 3
                    for c in range(3):
                        expected[c] += weight * want[p + c]
                q = (y * width + x) * 3
                worst = max(worst, max(abs(got[q + c] - expected[c]) for c in range(3)))
        # Within the rounding of the browser's smoothing; a plain bilinear or
        # nearest-neighbour scale is off by far more at every edge.
        self.assertLessEqual(worst, 32, "the screen is not the sharp bilinear picture")

    @staticmethod
    def bilinear_taps(u, v, w, h):
        x0, y0 = int(u // 1), int(v // 1)
        fx, fy = u - x0, v - y0
        for sx, wx in ((x0, 1 - fx), (x0 + 1, fx)):
            for sy, wy in ((y0, 1 - fy), (y0 + 1, fy)):
                yield min(max(sx, 0), w - 1), min(max(sy, 0), h - 1), wx * wy

    # --- What the game asks ----------------------------------------------

    def test_the_rows_asked_show_large_under_a_small_picture(self):
        # The picture 390 px wide: its rows under 10 px. A typed line of the
        # settings, the command menu, the weapon menu and a depth typed in
        # it, each in the large rows as the game draws them.
        page = self.open_page("?pauses=0&clock=00:00:27")
        page.wait_state("s.waiting")
        script = ("<RET><RET>22<snap:typed><BS>5<RET>0<RET><snap:command><LEFT><DOWN><DOWN><LEFT><RET><snap:weapon>"
                  "<DOWN><DOWN><SP>3<snap:depth>")
        steps = parse_script(script)
        headless = Headless(self.work, headless_script(steps), "00:00:27", b"")
        # The first row and column of each block, as the game asks it.
        blocks = {"typed": (21, 17), "command": (20, 52), "weapon": (20, 52), "depth": (20, 52)}
        for kind, name in steps:
            if kind == "key":
                touch(page, pad_key(name))
                page.keys_sent += 1
                continue
            page.settle()
            next_frame(page)
            with self.subTest(name=name):
                view = page.evaluate("escortPage.fit.question")
                self.assertIsNotNone(view)
                self.assertEqual((view["top"], view["left"]), blocks[name])
                ratio = page.evaluate("escortPage.fit.ratio")
                self.assertGreaterEqual(16 * view["scale"] / ratio, 14)
                b = box(page, "#question")
                self.assertGreater(b["y"], self.page_box(page)["picture"]["bottom"])
                self.assertLess(b["y"] + b["h"], box(page, pad_button("7"))["y"])
                shot = os.path.join(self.work, "question-%s.png" % name)
                # On the device pixels the canvas lies on: CSS keeps 64ths,
                # and the clip's corner is floored.
                on = {"x": (round(b["x"] * ratio) + 0.25) / ratio, "y": (round(b["y"] * ratio) + 0.25) / ratio,
                      "width": round(b["w"] * ratio) / ratio, "height": round(b["h"] * ratio) / ratio}
                page.screenshot(shot, clip=on)
                got, width, height = png_rgb(shot)
                want, _, _ = png_rgb(headless.png(name))
                k = view["scale"]
                self.assertEqual((width, height), (view["cols"] * 8 * k, view["rows"] * 16 * k))
                x0, y0 = (view["left"] - 1) * 8, (view["top"] - 1) * 16
                wrong = [(x, y) for y in range(0, height, 3) for x in range(width)
                         if got[(y * width + x) * 3:(y * width + x) * 3 + 3]
                         != want[((y0 + y // k) * 640 + x0 + x // k) * 3:((y0 + y // k) * 640 + x0 + x // k) * 3 + 3]]
                self.assertEqual(wrong[:5], [], "the large rows are not the picture's")
        # A small phone: the hint and the keys' spare size give way to them.
        emulate(page, 360, 640, 3, True)
        next_frame(page)
        view = page.evaluate("escortPage.fit.question")
        self.assertIsNotNone(view)
        self.assertGreaterEqual(16 * view["scale"] / 3, 14)
        self.assertLess(box(page, "#question")["y"] + box(page, "#question")["h"], box(page, pad_button("7"))["y"])
        # Landscape: the picture is large enough itself.
        emulate(page, *PHONE_LANDSCAPE, True)
        next_frame(page)
        self.assertTrue(page.evaluate("document.getElementById('question').hidden"))

    def test_a_finger_on_the_picture_is_return_where_return_alone_answers(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        taken = lambda: page.wait_state("true")["keysTaken"]

        def on_picture(how):
            p = self.page_box(page)["picture"]
            point = {"x": p["x"] + p["w"] / 2, "y": p["y"] + p["h"] / 3}
            if how == "touch":
                page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
                page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            else:
                for kind in ("mousePressed", "mouseReleased"):
                    page.send("Input.dispatchMouseEvent", dict(point, type=kind, button="left", clickCount=1))
            time.sleep(0.3)

        # The title waits for Return alone: a click is nothing, a finger Return.
        on_picture("mouse")
        self.assertEqual(taken(), 0)
        on_picture("touch")
        page.keys_sent = 1
        page.settle()
        self.assertEqual(taken(), 1)
        self.expect_picture(page, Headless(self.work, "<RET><snap:page1>", "00:00:00", b"").png("page1"), "page1")
        # The command menu takes more than Return: a finger there is nothing.
        for name in ["RET", "1", "RET"]:
            touch(page, pad_key(name))
            page.keys_sent += 1
        page.settle()
        on_picture("touch")
        self.assertEqual(taken(), 4)

    def test_new_game_stands_clear_of_the_pad(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        for size in (PHONE_PORTRAIT, PHONE_LANDSCAPE, (360, 640, 3), (820, 1180, 2), (1180, 820, 2)):
            with self.subTest(size=size):
                emulate(page, *size, True)
                next_frame(page)
                folded = page.evaluate("document.getElementById('bar').classList.contains('folded')")
                if folded:
                    # Behind the menu button, which stands clear of the pad
                    # too, and asks again in the middle of a game.
                    self.assertEqual(page.evaluate("document.getElementById('new').offsetWidth"), 0)
                    button = box(page, "#more")
                else:
                    button = box(page, "#new")
                self.assertGreaterEqual(min(button["w"], button["h"]), 44)
                for key in PAD_KEYS:
                    b = box(page, pad_button(key))
                    apart = max(b["x"] - (button["x"] + button["w"]), button["x"] - (b["x"] + b["w"]),
                                b["y"] - (button["y"] + button["h"]), button["y"] - (b["y"] + b["h"]))
                    self.assertGreaterEqual(apart, 44, (key, b, button))

    # --- Watching and the page's dialogs ---------------------------------

    def test_a_watch_gives_the_pads_room_to_the_picture_and_its_controls(self):
        page = self.open_page()
        page.wait_state("s.waiting")
        # A recording opened as a player picks its file.
        mark = len(self.browser.events)
        document = page.send("DOM.getDocument")["root"]["nodeId"]
        node = page.send("DOM.querySelector", {"nodeId": document, "selector": "#open-recording"})["nodeId"]
        page.send("DOM.setFileInputFiles", {"nodeId": node, "files": [WINDOW_BATTLE]})
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.wait_state("s.watching && s.watch")
        page.evaluate("document.getElementById('watch-pause').click()")
        page.wait_state("s.watch.paused")
        controls = ["#watch-pause", "#watch-step", "#watch-faster", "#watch-leave", "#more"]
        for size in (PHONE_LANDSCAPE, PHONE_PORTRAIT, (640, 360, 3), (360, 640, 3)):
            with self.subTest(size=size):
                emulate(page, *size, True)
                next_frame(page)
                shown = self.page_box(page)
                # The pad takes no key while watching: it gives way.
                self.assertTrue(page.evaluate("document.getElementById('pad').hidden"))
                picture = shown["picture"]
                boxes = {name: box(page, name) for name in controls}
                for name, b in boxes.items():
                    self.assertGreaterEqual(min(b["w"], b["h"]), 44, (name, b))
                    self.assertGreaterEqual(min(b["x"], b["y"]), 0, (name, b))
                    self.assertLessEqual(b["x"] + b["w"], shown["vw"] + 0.02, (name, b))
                    self.assertLessEqual(b["y"] + b["h"], shown["vh"] + 0.02, (name, b))
                    self.assertFalse(overlap(b, picture), (name, b, picture))
                    # What a finger there reaches is the control.
                    self.assertEqual(page.evaluate(
                        "(() => { const e = document.elementFromPoint(%f, %f); const b = e && e.closest('button');"
                        " return b && b.id; })()"
                        % (b["x"] + b["w"] / 2, b["y"] + b["h"] / 2)), name[1:])
                    for other, c in boxes.items():
                        self.assertFalse(other != name and overlap(b, c), (name, other))
                if size == PHONE_LANDSCAPE:
                    # Held sideways, the picture takes the whole height.
                    self.assertGreaterEqual(picture["h"], shown["vh"] - 0.5)
        # The watch ended, and its controls stay where they were.
        page.evaluate("document.getElementById('watch-pause').click()")
        page.wait_state("s.watch.ended", timeout_s=60)
        self.assertTrue(page.evaluate("document.getElementById('pad').hidden"))

    def test_the_dialogs_fit_a_phone_and_take_a_finger(self):
        page = self.open_page()
        page.type_keys([name for _, name in parse_script(QUIT_BATTLE + "n<RET>")])
        page.wait_state("s.ended === 0")
        # The battle just played is in the list.
        page.evaluate("document.getElementById('battles-button').click()")
        self.assertEqual(page.evaluate("document.querySelectorAll('#battles li[data-battle]').length"), 1)
        page.evaluate("document.getElementById('battles-panel').close()")
        look = """(() => {
          const d = document.getElementById(%s); d.showModal();
          const r = d.getBoundingClientRect();
          const buttons = [...d.querySelectorAll('button')].filter(b => b.offsetWidth)
            .map(b => { const e = b.getBoundingClientRect(); return [b.textContent, e.left, e.right, e.width, e.height]; });
          const out = {box: [r.left, r.top, r.right, r.bottom], wide: d.scrollWidth - d.clientWidth, buttons};
          d.close(); return out; })()"""
        for size in (PHONE_PORTRAIT, PHONE_LANDSCAPE, (360, 640, 3), (640, 360, 3)):
            emulate(page, *size, True)
            next_frame(page)
            for dialog in ("battles-panel", "import-choice", "new-question", "help-panel"):
                with self.subTest(size=size, dialog=dialog):
                    shown = page.evaluate(look % json.dumps(dialog))
                    left, top, right, bottom = shown["box"]
                    # On the screen, and as wide as it: only the height scrolls.
                    self.assertGreaterEqual(min(left, top), 0, shown)
                    self.assertLessEqual(right, size[0], shown)
                    self.assertLessEqual(bottom, size[1], shown)
                    self.assertLessEqual(shown["wide"], 0, shown)
                    self.assertTrue(shown["buttons"])
                    for text, b_left, b_right, w, h in shown["buttons"]:
                        self.assertGreaterEqual(min(w, h), 44, (text, w, h))
                        self.assertTrue(left <= b_left and b_right <= right, (text, b_left, b_right, shown["box"]))

    # --- The page's language ---------------------------------------------

    def test_the_page_speaks_the_browsers_language_unless_told(self):
        # (languages the browser prefers, query): the language shown.
        cases = [
            ("fr-FR,en-GB", "", "en"),
            ("ja-JP,en-US", "", "ja"),
            ("de-DE,fr", "", "ja"),
            ("en-US,ja", "?lang=ja", "ja"),
            ("ja", "?lang=en", "en"),
            # A test's page is Japanese, as escort-headless is.
            ("en-US", "?pauses=0", "ja"),
        ]
        for languages, query, want in cases:
            with self.subTest(languages=languages, query=query):
                page = self.open_page(query, before_load=lambda p: p.send(
                    "Emulation.setUserAgentOverride", {"userAgent": "escort test", "acceptLanguage": languages}))
                page.wait_state("s.waiting")
                shown = page.evaluate("[document.documentElement.lang, document.getElementById('save').textContent,"
                                      " document.title, document.querySelector('meta[name=description]').content]")
                self.assertEqual(shown[0], want)
                self.assertEqual(shown[1], {"ja": "画像を保存", "en": "Save picture"}[want])
                self.assertIn("U", shown[2] + shown[3])
                if query == "":
                    # The game shows the same language as the page.
                    self.expect_picture(page, Headless(self.work, "<snap:title>", "00:00:00", b"", want).png("title"),
                                        "title-" + want)
                page.close()

    def test_the_language_switch_is_remembered_and_the_address_wins(self):
        page = self.open_page("", before_load=lambda p: p.send(
            "Emulation.setUserAgentOverride", {"userAgent": "escort test", "acceptLanguage": "en-US"}))
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("document.documentElement.lang"), "en")
        mark = len(self.browser.events)
        page.evaluate("document.getElementById('language').click()")
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("document.documentElement.lang"), "ja")
        page.navigate(self.url)
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("document.documentElement.lang"), "ja")
        page.navigate(self.url + "?lang=en")
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("document.documentElement.lang"), "en")
        # The switch on a page whose address names a language changes it.
        mark = len(self.browser.events)
        page.evaluate("document.getElementById('language').click()")
        self.browser.wait_event("Page.loadEventFired", page.session, since=mark)
        page.wait_state("s.waiting")
        self.assertEqual(page.evaluate("[document.documentElement.lang, location.search]"), ["ja", "?lang=ja"])

    # --- Loading ---------------------------------------------------------

    def test_loading_shows_its_progress(self):
        def slow(p):
            p.send("Network.enable")
            # About 4 Mbit/s: a few seconds for the game's code.
            p.send("Network.emulateNetworkConditions", {"offline": False, "latency": 20,
                                                       "downloadThroughput": 500000, "uploadThroughput": 500000})
            p.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
                "window.loadingSeen = []; new MutationObserver(() => { const e = document.getElementById('loading');"
                " if (e && !e.hidden) loadingSeen.push(e.textContent); }).observe(document, {subtree: true,"
                " childList: true, characterData: true, attributes: true});")})
        page = self.open_page(before_load=slow)
        page.wait_state("s.waiting", timeout_s=60)
        seen = page.evaluate("loadingSeen")
        percents = [int(text.split()[-2]) for text in seen if text.endswith("%")]
        self.assertGreater(len(percents), 3, seen)
        self.assertEqual(percents, sorted(percents))
        self.assertTrue(page.evaluate("document.getElementById('loading').hidden"))

    def test_no_hidden_text_is_laid_out_before_the_first_picture(self):
        # Before the first picture is shown: each frame's and each layout
        # read's count of characters in the unseen regions (the rows and the
        # live region), which a layout then would shape for nothing.
        watch = """(() => {
          const seen = (window.hiddenTextSeen = { reads: [], frames: [] });
          const hiddenText = () => Array.from(document.querySelectorAll('.unseen'))
            .reduce((n, e) => n + e.textContent.length, 0);
          const before = () => !(window.escortPage && window.escortPage.state.firstPaintMs !== null);
          const note = (name) => { if (before()) seen.reads.push([name, hiddenText()]); };
          const wrap = (on, name) => {
            const f = on[name];
            on[name] = function (...args) { note(name); return f.apply(this, args); };
          };
          const wrapGetter = (proto, name) => {
            const d = Object.getOwnPropertyDescriptor(proto, name);
            Object.defineProperty(proto, name, { configurable: true,
              get() { note(name); return d.get.call(this); } });
          };
          for (const name of ['getBoundingClientRect', 'getClientRects', 'scrollIntoView']) wrap(Element.prototype, name);
          for (const name of ['elementFromPoint', 'elementsFromPoint']) wrap(Document.prototype, name);
          wrap(window, 'getComputedStyle');
          for (const name of ['offsetWidth', 'offsetHeight', 'offsetLeft', 'offsetTop', 'innerText'])
            wrapGetter(HTMLElement.prototype, name);
          for (const name of ['clientWidth', 'clientHeight', 'scrollWidth', 'scrollHeight'])
            wrapGetter(Element.prototype, name);
          const frame = () => {
            if (!before()) return;
            seen.frames.push(hiddenText());
            requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
        })();"""
        for lang in ("ja", "en"):
            with self.subTest(lang=lang):
                page = self.open_page("?lang=" + lang, before_load=lambda p: p.send(
                    "Page.addScriptToEvaluateOnNewDocument", {"source": watch}))
                page.wait_state("s.firstPaintMs !== null && s.waiting")
                seen = page.evaluate("hiddenTextSeen")
                self.assertTrue(seen["frames"] and seen["reads"], seen)
                self.assertEqual([n for n in seen["frames"] if n], [], seen)
                self.assertEqual([read for read in seen["reads"] if read[1]], [], seen)
                # ... and the rows come for the screen reader all the same.
                page.wait_for("document.getElementById('rows').textContent.trim()")
                page.close()

    def test_a_page_opened_as_a_file_or_without_javascript_says_why(self):
        page = self.browser.new_page(self.context)
        page.navigate("file://" + os.path.join(base.ARGS.site, "index.html"))
        text = page.wait_for("!document.getElementById('loading').hidden &&"
                             " document.getElementById('loading').textContent", timeout_s=10)
        self.assertIn("web", text.lower() + "ウェブ")
        self.assertIn("http.server", text)
        page.close()
        page = self.browser.new_page(self.context)
        page.send("Emulation.setScriptExecutionDisabled", {"value": True})
        page.navigate(self.url)
        shown = page.evaluate("document.body.innerText")
        self.assertIn("JavaScript", shown)

    # --- Installed and offline -------------------------------------------

    def wait_until_kept(self, page):
        """Waits until the service worker that controls the page keeps the
        build it runs and no other."""
        page.wait_for("navigator.serviceWorker.controller", timeout_s=20)
        deadline = time.monotonic() + 20
        while True:
            names = page.evaluate("caches.keys()")
            if names == ["escort-" + page.evaluate("escortPage.build")]:
                return
            self.assertLess(time.monotonic(), deadline, names)
            time.sleep(0.05)

    def test_the_manifest_makes_it_installable(self):
        # One in each language, the page's linked.
        names = {}
        for lang in ("ja", "en"):
            page = self.open_page("?lang=" + lang)
            manifest = page.evaluate(
                "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
            self.assertEqual(manifest["lang"], lang)
            names[lang] = manifest["name"]
            page.close()
        self.assertNotEqual(names["ja"], names["en"])
        self.assertFalse(any("\u3040" <= c <= "\u9fff" for c in names["en"]), names["en"])
        page = self.open_page("")
        manifest = page.evaluate(
            "fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json())")
        for field in ("name", "short_name", "description"):
            self.assertTrue(manifest[field], field)
        self.assertEqual((manifest["display"], manifest["background_color"]), ("standalone", "#000000"))
        self.assertEqual((manifest["start_url"], manifest["scope"]), ("./", "./"))
        icons = {(icon["sizes"], icon.get("purpose", "any")): icon["src"] for icon in manifest["icons"]}
        for key in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
            self.assertIn(key, icons)
            path = os.path.join(base.ARGS.site, icons[key])
            _, width, height = png_rgb(path)
            self.assertEqual("%dx%d" % (width, height), key[0])
        # Everything the page names is relative, so it plays from any path.
        self.assertEqual(page.evaluate(
            "[...document.querySelectorAll('link[href], script[src]')]"
            ".map(e => e.getAttribute('href') || e.getAttribute('src')).filter(u => /^(\\/|[a-z]+:)/.test(u))"), [])

    def test_after_one_visit_it_starts_and_plays_offline(self):
        page = self.open_page("?pauses=0&clock=00:00:00")
        page.wait_state("s.waiting")
        self.wait_until_kept(page)
        # The network gone, and the server's files too.
        go_offline(self.browser, page)
        os.remove(self.served)
        os.makedirs(self.served)
        try:
            page.reload()
            headless = self.tap_script(page, "<snap:title><RET><RET><snap:menu>3<snap:history>", "00:00:00")
            self.assertIsNotNone(headless)
            page.screenshot(os.path.join(self.work, "offline.png"))
        finally:
            os.rmdir(self.served)
            os.symlink(base.ARGS.site, self.served)

    def test_a_second_build_replaces_the_first_without_a_mix(self):
        page = self.open_page("?pauses=0&clock=00:00:00")
        page.wait_state("s.waiting")
        first = page.evaluate("escortPage.build")
        self.wait_until_kept(page)

        # Another build at the same address: a script that says so, and the
        # site's last step run again, as the build runs it.
        second_site = os.path.join(self.work, "second")
        shutil.copytree(base.ARGS.site, second_site)
        with open(os.path.join(second_site, "escort.js"), "a") as f:
            f.write("\nwindow.escortSecondBuild = true;\n")
        subprocess.run(["cmake", "-DSITE=" + second_site, "-DWEB=" + WEB_SOURCE, "-P",
                        os.path.join(WEB_SOURCE, "site.cmake")], check=True)
        os.remove(self.served)
        os.symlink(second_site, self.served)
        try:
            page.reload()
            page.wait_state("s.waiting")
            second = page.evaluate("escortPage.build")
            self.assertNotEqual(second, first)
            self.assertTrue(page.evaluate("window.escortSecondBuild === true"))
            self.wait_until_kept(page)
            # And offline, the second build's files alone.
            go_offline(self.browser, page)
            page.reload()
            page.wait_state("s.waiting")
            self.assertEqual(page.evaluate("[escortPage.build, window.escortSecondBuild]"), [second, True])
            self.play_a_little(page)
        finally:
            os.remove(self.served)
            os.symlink(base.ARGS.site, self.served)

    def play_a_little(self, page):
        self.tap_script(page, "<snap:title><RET><snap:page1>", "00:00:00")

    # --- Figures ---------------------------------------------------------

    def test_figures(self):
        """Not a timed test: prints the first picture on a phone with its
        processor four times slower, a tap's picture, and what the site
        weighs."""
        def slow_phone(p):
            p.send("Emulation.setCPUThrottlingRate", {"rate": 4})
        page = self.open_page("", before_load=slow_phone)
        state = page.wait_state("s.firstPaintMs !== null", timeout_s=60)
        page.close()
        page = self.open_page()
        for name in ["RET", "RET", "1", "RET"]:
            touch(page, pad_key(name))
            page.keys_sent += 1
        page.settle()
        before = len(page.wait_state("true")["keyToPicture"])
        for key in ["ArrowUp", "ArrowDown"] * 10:
            touch(page, key)
            page.keys_sent += 1
            page.settle()
        latencies = page.wait_state("true")["keyToPicture"][before:]
        sizes = {}
        for name in sorted(os.listdir(base.ARGS.site)):
            with open(os.path.join(base.ARGS.site, name), "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
        sys.stderr.write(
            "\nfigure: phone, processor 4x slower: first picture %.0f ms after navigation (drawn), %.0f ms (shown)\n"
            "figure: tap to picture %.1f ms median, %.1f ms at most (%d taps, pauses off)\n"
            "figure: site %d bytes gzip -9: %s\n" % (
                state["firstPictureMs"], state["firstPaintMs"], statistics.median(latencies), max(latencies),
                len(latencies), sum(sizes.values()), ", ".join("%s %d" % item for item in sizes.items())))


if __name__ == "__main__":
    sys.exit(base.main(tools=("convert", "identify", "cmake")))
