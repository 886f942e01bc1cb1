# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The page for players who do not see the picture or do not use a mouse:
the 25 rows in the accessibility tree as escort-headless writes them, the
live region that says what changed, the text view, and the page's buttons
from the keyboard without stealing the game's keys.

usage: access_test.py --site DIR --headless ESCORT-HEADLESS [unittest options]
Exit status 77 (skipped) when no Chromium or no ImageMagick is installed."""

import os
import statistics
import sys

import base
from base import START_BATTLE, BrowserTestCase

TAB = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9}


class AccessTest(BrowserTestCase):
    def rows_in_accessibility_tree(self, page):
        """The text of each of the mirror's 25 rows as the accessibility tree
        gives it to a screen reader."""
        page.send("DOM.enable")
        page.send("Accessibility.enable")
        root = page.send("DOM.getDocument")["root"]["nodeId"]
        ids = page.send("DOM.querySelectorAll", {"nodeId": root, "selector": "#rows > div"})["nodeIds"]
        backend = [page.send("DOM.describeNode", {"nodeId": i})["node"]["backendNodeId"] for i in ids]
        nodes = page.send("Accessibility.getFullAXTree")["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}
        by_backend = {node.get("backendDOMNodeId"): node for node in nodes}
        def text_of(node):
            if node["role"]["value"] == "StaticText":
                return "" if node.get("ignored") else node["name"]["value"]
            return "".join(text_of(by_id[child]) for child in node.get("childIds", []))

        rows = []
        for b in backend:
            node = by_backend.get(b)
            self.assertIsNotNone(node, "a row is not in the accessibility tree")
            rows.append(text_of(node))
        return rows

    def expect_rows_as_headless(self, page, headless, snap):
        with open(os.path.join(headless.dir, "snaps", snap + ".txt"), encoding="utf-8") as f:
            want = f.read().split("\n")[:25]
        self.assertEqual(self.rows_in_accessibility_tree(page), want)

    def test_the_rows_in_the_accessibility_tree_are_the_headless_text(self):
        for lang in ("ja", "en"):
            with self.subTest(lang=lang):
                page, headless = self.play(START_BATTLE + "<RET><RIGHT><RET><snap:battle>", clock="12:34:56",
                                           lang=lang)
                page.settle()
                self.expect_rows_as_headless(page, headless, "battle")
                # The picture is named by what its first row says.
                with open(os.path.join(headless.dir, "snaps", "battle.txt"), encoding="utf-8") as f:
                    first = next(line for line in f.read().split("\n") if line.strip())
                self.assertEqual(page.evaluate("document.getElementById('screen').getAttribute('role')"), "img")
                self.assertEqual(page.evaluate("document.getElementById('screen').getAttribute('aria-label')"),
                                 first.strip())
                # The text view shows the same rows, to select and copy.
                page.evaluate("document.getElementById('textview').click()")
                self.assertEqual(page.evaluate("getComputedStyle(document.getElementById('rows')).clipPath"),
                                 "none")
                self.expect_rows_as_headless(page, headless, "battle")
                page.close()
                self.fresh_context()

    def test_the_live_region_says_the_refusal(self):
        for lang, refusal in (("ja", "再入力してください"), ("en", "Type it again")):
            with self.subTest(lang=lang):
                page, _ = self.play("<snap:title>1,2<RET>3,4<RET><snap:again>", lang=lang)
                spoken = page.evaluate("document.getElementById('spoken').innerText")
                self.assertIn(refusal, spoken)
                self.assertEqual(page.evaluate("document.getElementById('spoken').getAttribute('aria-live')"),
                                 "polite")
                # Only what changed: the title's rows are not said again.
                self.assertNotIn(page.evaluate("document.querySelector('#rows > div:nth-child(3)')"
                                               ".textContent").strip() or "-", spoken)
                page.close()
                self.fresh_context()

    def test_the_live_region_says_where_the_highlight_moved(self):
        page, headless = self.play(START_BATTLE + "<snap:battle>", lang="en")
        marked = page.evaluate("[...document.querySelectorAll('#rows mark')].map(m => m.textContent.trim())")
        self.assertIn("Course", marked)
        # Right: the course row's choice moves, its text stays.
        self.play("<RIGHT><snap:right>", page=page, before=START_BATTLE, lang="en")
        spoken = page.evaluate("document.getElementById('spoken').innerText").split("\n")
        now = page.evaluate("[...document.querySelectorAll('#rows mark')].map(m => m.textContent.trim())")
        self.assertEqual(spoken, [" ".join(t for t in now if t in ("Course", "Port", "Mid", "Stbd"))])
        self.assertNotEqual(now, marked)

    def test_a_focused_button_takes_return_and_space_a_clicked_one_leaves_them_to_the_game(self):
        page, _ = self.play("<snap:title>")
        pressed = "document.getElementById('textview').getAttribute('aria-pressed')"

        def tab(modifiers=0):
            page.send("Input.dispatchKeyEvent", dict(TAB, type="rawKeyDown", modifiers=modifiers))
            page.send("Input.dispatchKeyEvent", dict(TAB, type="keyUp", modifiers=modifiers))
            return page.evaluate("document.activeElement.id")

        # Tab goes through the buttons in their order, each with a visible
        # focus.
        order = []
        for _ in range(10):
            order.append(tab())
            self.assertEqual(page.evaluate("getComputedStyle(document.activeElement).outlineStyle"), "solid")
        self.assertEqual(order, ["new", "battles-button", "open-recording-button", "download-results",
                                 "import-results-button", "textview", "language", "keys", "save", "full"])
        self.assertEqual([tab(8) for _ in range(4)], ["save", "keys", "language", "textview"])
        # Return and Space press the focused button, and the game hears
        # neither.
        page.press("RET")
        page.wait_for(pressed + " === 'true'", timeout_s=5)
        page.press("SP")
        page.wait_for(pressed + " === 'false'", timeout_s=5)
        self.assertEqual(page.wait_state("s.waiting")["keysTaken"], 0)

        # Clicked: the button does its work once and Return is the game's.
        box = page.evaluate("(() => { const r = document.getElementById('textview').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            page.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left", "clickCount": 1})
        self.assertEqual(page.evaluate(pressed), "true")
        self.assertNotEqual(page.evaluate("document.activeElement.id"), "textview")
        self.play("<RET><snap:page1>", page=page)
        self.assertEqual(page.evaluate(pressed), "true")

    # --- Figures ---------------------------------------------------------

    def test_figures(self):
        """Not a timed test: prints what the text mirror costs a key wait."""
        page, _ = self.play(START_BATTLE + "<snap:battle>")
        before = len(page.wait_state("true")["mirrorUs"])
        for name in ["RET", "RIGHT", "RET", "LEFT"] * 10:
            page.type_keys([name])
            page.settle()
        costs = page.wait_state("true")["mirrorUs"][before:]
        # The page's clock counts in steps of 100 us (or more): the mean of
        # many says more than their median.
        game, shown = [c[0] for c in costs], [c[1] for c in costs]
        total = [a + b for a, b in costs]
        sys.stderr.write(
            "\nfigure: the text mirror at a key wait with rows changed (%d): %.0f us median, %.0f us mean"
            " (the game's side %.0f, the page's %.0f), %.0f us at most\n" % (
                len(costs), statistics.median(total), statistics.mean(total), statistics.mean(game),
                statistics.mean(shown), max(total)))

if __name__ == "__main__":
    sys.exit(base.main())
