#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Random play soak for escort-headless.

Each seed makes one key script of a few thousand keys that plays through the
menus, the settings (with odd answers), the history viewer, battles with
every order and both weapons, and the play-again question; it runs in a fresh
directory with a prepared KIROKU.DAT. A run passes when

- it ends with status 0 or 3, or 1 where the prepared file is damaged on
  purpose (and the report shows the right error);
- nothing shows up on standard error (sanitizer reports included);
- KIROKU.DAT keeps its earlier bytes and gains exactly one well-formed line
  for every battle that reached its play-again question.

Counting battles without instrumenting the game: the question is the only
wait of the end of a battle, and only it shows its prompt at the start of
row 4. Every way into it passes through a Return, so while the game waits
there, its line holds exactly the keys typed since the last Return. Before
every Return whose line would read as Y, y, N or n the script takes a
snapshot; one that shows the prompt is an accepted answer, i.e. one battle.
A run that stops at the question (final snapshot) adds the battle in hand.

    soak.py --headless build-sanitize/escort-headless --scripts 200
    soak.py --headless build-sanitize/escort-headless --replay SEED

--headless may also name build/tests/escort_language_twin, which takes the
runner's arguments and plays each script in Japanese and in English side by
side, failing the run where the two differ in anything but the words.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import key_script  # noqa: E402

PROMPT = "もう一度　やりますか(Y/N)?"
EXIT_LINE = re.compile(r"^exit=(-?\d+) keys=(\d+) beeps=(\d+) pause_counts=(-?\d+)$")
DAMAGE = r"(?:0|20|40|60|80|100)"
RESULT_LINE = re.compile(r"\d+,\d+,\d+," + DAMAGE + "," + DAMAGE + "\r\n")
RUN_TIMEOUT = 300

# --- The game's line rules, as a player meets them -------------------------


def typed_line(keys):
    """What line input holds after these keys: Backspace takes one back,
    cursor keys do nothing. (The line also stops before column 80; the
    lines typed here are short enough never to reach it.)"""
    typed = []
    for k in keys:
        if k == "BS":
            if typed:
                typed.pop()
        elif len(k) == 1 and " " <= k <= "~":
            typed.append(k)
    return "".join(typed)


def text_answer(line):
    """input_text's answer, or None when the line is asked again."""
    s = line.strip(" ")
    if s.startswith('"'):
        close = s.find('"', 1)
        if close < 0:
            return s[1:]
        if "," in s[close + 1:]:
            return None
        return s[1:close]
    if "," in s:
        return None
    return s


NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?")


def number_answer(line, kind):
    """input_number's value, or None when the line is asked again."""
    s = line.strip(" ")
    if not s:
        return 0.0
    if not NUMBER.fullmatch(s):
        return None
    v = float(s.replace("d", "e").replace("D", "e"))
    if kind == "int":
        r = round(v)  # halves to even
        return float(r) if -2147483648 <= r <= 2147483647 else None
    try:
        return struct.unpack("f", struct.pack("f", v))[0]
    except OverflowError:
        return None


def is_yes_no(keys):
    return text_answer(typed_line(keys)) in ("Y", "y", "N", "n")


# --- Key scripts ------------------------------------------------------------

CURSORS = ["UP", "DOWN", "LEFT", "RIGHT"]


class Script:
    """A key script and, per Return, the snapshot that counts answers."""

    def __init__(self, rng):
        self.rng = rng
        self.parts = []
        self.line = []  # keys since the last Return
        self.keys = 0
        self.answer_snaps = []
        self.width = 0

    def key(self, k):
        spell = k == " " and self.rng.random() < 0.5
        self._put(key_script.token(k, spell_space=spell))
        self.keys += 1
        if k == "RET":
            self.line = []
        else:
            self.line.append(k)

    def keys_of(self, seq):
        for k in seq:
            self.key(k)

    def type(self, text):
        for ch in text:
            self.key(ch)

    def ret(self):
        if is_yes_no(self.line):
            name = "answer%d" % len(self.answer_snaps)
            self.answer_snaps.append(name)
            self._put(key_script.snap_token(name))
        self.key("RET")

    def comment(self, text):
        self._newline()
        self.parts.append(key_script.COMMENT + " " + text + "\n")

    def _put(self, token):
        # Line ends and tabs are not keys: break the script into lines.
        if self.width > 70:
            self._newline()
        if self.width == 0 and key_script.starts_comment(token):
            self.parts.append("\t")  # not a comment line
        if self.rng.random() < 0.02:
            self.parts.append("\t")
        self.parts.append(token)
        self.width += len(token)

    def _newline(self):
        self.parts.append("\r\n" if self.rng.random() < 0.1 else "\n")
        self.width = 0

    def text(self):
        return "".join(self.parts) + "\n"


JUNK = "abcdefghijklmopqrstuvwxzABCDEFGHIJKLMOPQRSTUVWXZ0123456789 .,-+\"'!?#<>*/="


def junk(rng, n):
    return "".join(rng.choice(JUNK) for _ in range(n))


class Player:
    """Plays the game as far as a script can without seeing the screen. The
    game may go its own way (a torpedo ends a battle early); every key must
    then be safe wherever it lands, and that is the point of the soak."""

    def __init__(self, rng, budget):
        self.rng = rng
        self.s = Script(rng)
        self.budget = budget

    def done(self):
        return self.s.keys >= self.budget

    def push_return(self):
        if self.rng.random() < 0.3:
            self.s.type(junk(self.rng, self.rng.randint(1, 8)))
            if self.rng.random() < 0.5:
                self.s.keys_of(["BS"] * self.rng.randint(1, 3))
        self.s.ret()

    def line(self, text):
        self.s.type(text)
        self.s.ret()

    # Title, briefing, menu.
    def session(self):
        self.s.comment("title")
        self.push_return()
        while not self.done():
            self.s.comment("briefing")
            self.push_return()
            self.menu()
            self.battle()
            if self.done() and self.rng.random() < 0.5:
                return  # the script ends inside the battle
            if not self.play_again():
                return

    def menu(self):
        while True:
            r = self.rng.random()
            if r < 0.1:
                self.s.key(self.rng.choice(["0", "4", "9", "x", " ", "RET"] + CURSORS))
            elif r < 0.25:
                self.s.key("3")
                self.history()
            elif r < 0.5:
                self.s.key("2")
                self.settings()
                return
            else:
                self.s.key("1")
                return

    def history(self):
        for _ in range(self.rng.randint(0, 8)):
            self.s.key(self.rng.choice(["1", "2", "2", "0", "9", "RET", "y"] + CURSORS))
        self.s.key("3")

    # Settings, with odd answers.
    ODD_NUMBERS = ["1e30", "-20", "25.5", "0", "", " 7 ", "+3", "1e39", "abc", "1,2", "12ab",
                   "1000", "-0", ".5", "5.", "1d2", "3E-40", "--1", "1e", "99999999999", "0.0001",
                   "2147483647", "2147483648", "-2147483648", "-2147483649", "2.5", "3.5",
                   '"5"', "1 2", "e5", "-.5e1"]

    def number(self, kind, valid):
        for _ in range(self.rng.randint(0, 3)):
            text = self.rng.choice(self.ODD_NUMBERS)
            self.line(text)
            if number_answer(text, kind) is not None:
                return
        self.line(valid)

    YES_NO = ["Y", "y", "N", "n", "", "yes", "Yes", "no", " Y ", '"y"', "x", "YN", "Y,N", '"n",',
              '"N', "1"]

    def yes_no_setting(self):
        self.line(self.rng.choice(self.YES_NO))

    def settings(self):
        for _ in range(self.rng.randint(0, 10)):
            k = self.rng.choice(["1", "2", "3", "4", "5", "6", "9", "a", "RET"] + CURSORS)
            self.s.key(k)
            if k in ("1", "5"):
                self.yes_no_setting()
            elif k in ("2", "3"):
                self.number("single", str(self.rng.choice([10, 20, 40, 60, 100, 300])))
            elif k == "4":
                self.number("int", str(self.rng.choice([0, 1, 5, 50, -3, 2147483647])))
        self.s.key("0")

    # The battle.
    def battle(self):
        self.s.comment("battle")
        self.push_return()  # the battle announcement
        turns = self.rng.choice([self.rng.randint(1, 20), self.rng.randint(20, 400)])
        for _ in range(turns):
            if self.done():
                return
            self.turn()
        self.s.comment("quit")
        self.s.keys_of(["DOWN"] * 5)
        self.s.ret()

    def to_row(self, row):
        self.s.keys_of(["UP"] * 5 + ["DOWN"] * (row - 1))

    def turn(self):
        attack = False
        for _ in range(self.rng.choice([0, 0, 1, 1, 2, 3, 6])):
            op = self.rng.random()
            if op < 0.25:
                self.s.keys_of(self.rng.choice("4682") for _ in range(self.rng.randint(1, 6)))
            elif op < 0.4:
                self.to_row(1)
                self.s.key(self.rng.choice(["LEFT", "RIGHT", "RIGHT"]))
            elif op < 0.55:
                self.to_row(2)
                self.s.key(self.rng.choice(["LEFT", "RIGHT", "RIGHT", "RIGHT"]))
            elif op < 0.75:
                self.to_row(3)
                self.s.key("LEFT")
                attack = True
            elif op < 0.85:
                self.to_row(4)
                self.s.key(self.rng.choice(["LEFT", "RIGHT"]))
            else:
                for _ in range(self.rng.randint(1, 4)):
                    self.s.key(self.rng.choice(CURSORS + [" ", "7", "0"]))
        self.s.ret()
        if attack:
            self.weapon_menu()

    ODD_DEPTHS = ["150", "-5", "abc", "", "1e2", "3,4", " 42 ", "99.9", "100.1", "1e39", "0",
                  "100", "-0", "12ab"]

    def depth(self):
        for _ in range(self.rng.randint(0, 3)):
            text = self.rng.choice(self.ODD_DEPTHS)
            self.line(text)
            v = number_answer(text, "single")
            if v is not None and 0 <= v <= 100:
                return
        self.line(str(self.rng.randint(0, 100)))

    def weapon_menu(self):
        if self.rng.random() < 0.5:
            # Depth charges: the sides, then the explosion depth.
            self.s.keys_of(["UP"] * 3 + ["DOWN"])
            for _ in range(self.rng.randint(0, 3)):
                self.s.key(self.rng.choice(["LEFT", "RIGHT", "RIGHT"]))
                self.s.key(" ")
            if self.rng.random() < 0.7:
                self.s.keys_of(["UP"] * 3 + ["DOWN", "DOWN", " "])
                self.depth()
        else:
            # The hedgehog: the weapon, then the sides.
            self.s.keys_of(["UP"] * 3 + ["RIGHT", "DOWN"])
            for _ in range(self.rng.randint(0, 3)):
                self.s.key(self.rng.choice(["LEFT", "RIGHT"]))
                self.s.key(" ")
        for _ in range(self.rng.choice([0, 0, 1, 4])):
            self.s.key(self.rng.choice(CURSORS + [" "]))
        self.s.ret()

    ODD_ANSWERS = ["", "x", "yes", "YN", "Y,", "1", "  ", '"Y" x', "nn", "N.", "Y N", "Yy"]
    YES = ["Y", "y", " y ", '"Y"', '"y', "Y   "]
    NO = ["N", "n", " n", '"N"', '  "n"  ']

    def play_again(self):
        """Answers the question; False when the answer ends the program."""
        self.s.comment("play again?")
        for _ in range(self.rng.choice([0, 0, 1, 2, 3])):
            self.line(self.rng.choice(self.ODD_ANSWERS))
        if self.done() and self.rng.random() < 0.3:
            return False  # stop at the question: the battle in hand counts
        if self.done() or self.rng.random() < 0.1:
            self.line(self.rng.choice(self.NO))
            return False
        self.line(self.rng.choice(self.YES))
        return True


# --- Prepared results files -------------------------------------------------


def game_line(rng):
    return "%d,%d,%d,%d,%d\r\n" % (rng.randint(1, 500), rng.randint(0, 100), rng.randint(0, 10),
                                   20 * rng.randint(0, 5), 20 * rng.randint(0, 5))


ODD_ITEMS = ["12abc", " 7", "+3", "1.5", ".5", "-0", "1e2", "7d1", "", "x", "-4", "0.000001"]


def results_file(rng):
    """(kind, bytes or None for no file, the error a start must stop with)."""
    r = rng.random()
    if r < 0.35:
        return "lines", "".join(game_line(rng) for _ in range(rng.randint(0, 45))), None
    if r < 0.45:
        return "empty", "", None
    if r < 0.6:
        rows = []
        for _ in range(rng.randint(1, 25)):
            items = [rng.choice(ODD_ITEMS + ["5"]) for _ in range(5)]
            # An empty last item would take the next line's first number (line
            # ends are skipped before a number), so the file would be damaged.
            items[4] = items[4] or "0"
            rows.append(",".join(items) + "\r\n")
        return "odd items", "".join(rows), None
    if r < 0.68:
        return "lf only", "".join(game_line(rng).replace("\r\n", "\n") for _ in range(8)), None
    if r < 0.76:
        # The last record has no line end: the first result stored ends that
        # line before its own, so the file stays readable.
        text = "".join(game_line(rng) for _ in range(rng.randint(1, 5)))
        return "unterminated", text[:-2], None
    if r < 0.88:
        whole = "".join(game_line(rng) for _ in range(rng.randint(0, 5)))
        items = rng.randint(1, 4)
        cut = ",".join(str(rng.randint(0, 99)) for _ in range(items))
        end = rng.choice(["", "\r\n", ",", "\r\n\r\n"])
        if end in ("", ","):
            # What a store killed in the middle of its line leaves: not read,
            # and the first result stored cuts it off.
            return "unfinished", whole + cut + end, None
        return "cut short", whole + cut + end, 62
    if r < 0.94:
        return "missing", None, 53
    return "overflow", game_line(rng) + "1e39,1,1,1,1\r\n", 6


# --- One run ----------------------------------------------------------------


def make_run(seed):
    rng = random.Random(seed)
    kind, data, error = results_file(rng)
    clock = "%02d:%02d:%02d" % (rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
    player = Player(rng, rng.randint(2000, 5000))
    player.session()
    return {"kind": kind, "data": data, "error": error, "clock": clock, "script": player.s}


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().split("\n")
    except OSError:
        return []


def at_question(lines):
    return len(lines) >= 4 and lines[3].startswith(PROMPT)


def run_one(headless, seed, keep=None):
    """Runs one seed; returns (failure text or None, counts)."""
    run = make_run(seed)
    script = run["script"]
    top = keep or tempfile.mkdtemp(prefix="escort-soak-")
    try:
        work = os.path.join(top, "run")
        snaps = os.path.join(top, "snaps")
        os.makedirs(work, exist_ok=True)
        os.makedirs(snaps, exist_ok=True)
        keys_path = os.path.join(top, "keys.txt")
        with open(keys_path, "w", encoding="utf-8", newline="") as f:
            f.write(script.text())
        before = None
        results = os.path.join(work, "KIROKU.DAT")
        if run["data"] is not None:
            before = run["data"].encode("ascii")
            with open(results, "wb") as f:
                f.write(before)
            shutil.copy(results, os.path.join(top, "KIROKU.DAT.before"))
        command = [os.path.abspath(headless), "--keys", keys_path, "--clock", run["clock"],
                   "--snap-dir", snaps]
        try:
            p = subprocess.run(command, cwd=work, capture_output=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return "no end after %d s" % RUN_TIMEOUT, None
        out = p.stdout.decode("utf-8", "replace")
        err = p.stderr.decode("utf-8", "replace")
        status = p.returncode
        counts = {"keys": 0, "battles": 0, "lines": 0, "status": status, "kind": run["kind"],
                  "script_keys": script.keys}

        def fail(why):
            detail = "kind=%s clock=%s status=%d\n%s" % (run["kind"], run["clock"], status, why)
            if err:
                detail += "\nstandard error:\n" + err[:4000]
            final = read_text(os.path.join(snaps, "final.txt"))
            if final:
                detail += "\nfinal screen:\n" + "\n".join(final)
            return detail, counts

        if err:
            return fail("output on standard error")
        m = EXIT_LINE.match(out.strip())
        if not m:
            return fail("no exit line: %r" % out[:200])
        if int(m.group(1)) != status:
            return fail("exit line says %s" % m.group(1))
        counts["keys"] = int(m.group(2))
        if counts["keys"] > script.keys:
            return fail("took %d keys of %d" % (counts["keys"], script.keys))

        final = read_text(os.path.join(snaps, "final.txt"))
        after = None
        if os.path.lexists(results):
            with open(results, "rb") as f:
                after = f.read()

        if run["error"] is not None:
            # Damaged on purpose: the start stops with its error; nothing changes.
            if status not in (1, 3):
                return fail("a damaged results file did not stop the start")
            if "(ERR=%d)" % run["error"] not in "\n".join(final):
                return fail("the report does not show error %d" % run["error"])
            if after != before:
                return fail("the damaged results file changed")
            return None, counts

        if status not in (0, 1, 3):
            return fail("exit status %d" % status)
        if status == 1:
            return fail("a fatal error")

        accepted = []
        for name in script.answer_snaps:
            # Snapshots after the last key taken are not there.
            lines = read_text(os.path.join(snaps, name + ".txt"))
            if at_question(lines):
                accepted.append(name)
        battles = len(accepted) + (1 if status == 3 and at_question(final) else 0)
        counts["battles"] = battles

        if run["kind"] == "unfinished" and after != before:
            before = before[:before.rfind(b"\n") + 1]
        if after is None or not after.startswith(before):
            return fail("KIROKU.DAT lost earlier bytes")
        added = after[len(before):].decode("ascii", "replace")
        if run["kind"] == "unterminated" and added:
            if not added.startswith("\r\n"):
                return fail("a result was glued onto the unterminated last line")
            added = added[2:]
        lines = RESULT_LINE.findall(added)
        counts["lines"] = len(lines)
        if "".join(lines) != added:
            return fail("KIROKU.DAT gained a malformed line: %r" % added[:300])
        if len(lines) != battles:
            return fail("KIROKU.DAT gained %d lines for %d battles (answers at %s)" %
                        (len(lines), battles, ", ".join(accepted) or "none"))
        if status == 0 and not accepted:
            return fail("ended normally without an answer to the question")
        return None, counts
    finally:
        if keep is None:
            shutil.rmtree(top, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--headless", required=True, help="the escort-headless to run")
    ap.add_argument("--scripts", type=int, default=200, help="how many seeds to run")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--replay", type=int, metavar="SEED",
                    help="run one seed and keep its directory (script, files, snapshots)")
    ap.add_argument("--keep", help="with --replay: the directory to keep it in")
    args = ap.parse_args()

    if args.replay is not None:
        keep = args.keep or tempfile.mkdtemp(prefix="escort-soak-%d-" % args.replay)
        failure, counts = run_one(args.headless, args.replay, keep)
        run = make_run(args.replay)
        print("seed %d: %s" % (args.replay, "FAILED\n" + failure if failure else "ok"))
        print("kept in %s; to run it again by hand:" % keep)
        print("  cd %s/run && cp ../KIROKU.DAT.before KIROKU.DAT; %s --keys ../keys.txt "
              "--clock %s --snap-dir ../snaps" % (keep, os.path.abspath(args.headless),
                                                   run["clock"]))
        return 1 if failure else 0

    start = time.time()
    seeds = range(args.first_seed, args.first_seed + args.scripts)
    totals = {"keys": 0, "script_keys": 0, "battles": 0, "lines": 0}
    statuses = {}
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run_one, args.headless, seed): seed for seed in seeds}
        for future in concurrent.futures.as_completed(futures):
            seed = futures[future]
            failure, counts = future.result()
            if counts:
                for k in totals:
                    totals[k] += counts[k]
                statuses[counts["status"]] = statuses.get(counts["status"], 0) + 1
            if failure:
                failed.append(seed)
                print("soak: seed %d FAILED: %s" % (seed, failure), file=sys.stderr)
                print("soak: replay with: %s --headless %s --replay %d" %
                      (sys.argv[0], args.headless, seed), file=sys.stderr)
    print("soak: %d scripts (%d keys scripted, %d taken), %d battles, %d lines stored, "
          "exit statuses %s, %.0f s" %
          (args.scripts, totals["script_keys"], totals["keys"], totals["battles"], totals["lines"],
           dict(sorted(statuses.items())), time.time() - start))
    if failed:
        print("soak: %d failed: seeds %s" % (len(failed), sorted(failed)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
