#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""A small mutator for the game's C++ core and its English texts.

Each mutant is one small change of the kind an edit makes by accident: an
operator or a comparison swapped, a constant off by one, INT's floor made a
rounding, a text changed. One at a time it is written into the source tree,
the build directory is brought up to date, the unit and scenario tests run
against it, and the file is put back as it was, whatever happens (Ctrl-C
included). The report lists every mutant with its file:line, the change and
what became of it:

    killed     a test failed
    refused    the build refused it on purpose (the English catalogue check)
    survived   every test passed: a test is missing, or the mutant is
               equivalent (say why in scripts/mutants-equivalent.txt)
    timed out  the tests ran past --timeout (an endless loop, most often)
    invalid    the compiler rejected it: not a mutant of the game at all

    mutants.py --build build-mutants --max-per-file 40 src/display/battle_display.cpp
    mutants.py --list src/game/battle.cpp          # the mutants, nothing run
    mutants.py --again build-mutants/mutants.md FILES...  # its survivors only

Run through scripts/mutants.sh, which configures the build directory.
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Binary operators written with a blank on each side, as clang-format leaves
# them; a template's angle brackets and a pointer's star have none.
SWAPS = [
    (" <= ", " < "),
    (" >= ", " > "),
    (" < ", " <= "),
    (" > ", " >= "),
    (" == ", " != "),
    (" != ", " == "),
    (" && ", " || "),
    (" || ", " && "),
    (" + ", " - "),
    (" - ", " + "),
    (" * ", " / "),
    (" / ", " * "),
    (" += ", " -= "),
    (" -= ", " += "),
    ("INT(", "std::round("),
    ("std::floor(", "std::round("),
]
NUMBER = re.compile(r"(?<![\w.])(\d+)(\.\d+)?(f?)(?![\w.])")
LITERAL = re.compile(r'"(?:[^"\\]|\\.)*"')


def code_spans(line):
    """The parts of a line outside string and character literals and before a
    // comment: (start, end) pairs."""
    spans, i, start, n = [], 0, 0, len(line)
    while i < n:
        c = line[i]
        if c == "/" and line.startswith("//", i):
            break
        if c in "\"'":
            spans.append((start, i))
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            i = start = j + 1
            continue
        i += 1
    spans.append((start, min(i, n)))
    return [(a, b) for a, b in spans if b > a]


def cpp_mutants(path, lines):
    """Every mutant of one C++ file: (line number, column, old, new)."""
    out = []
    in_block = False
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if in_block:
            if "*/" in line:
                in_block = False
            continue
        if stripped.startswith("/*"):
            in_block = "*/" not in stripped
            continue
        if stripped.startswith("#") or stripped.startswith("//") or not stripped:
            continue
        # Array sizes and table bounds: a change there is a compile error or
        # the table's own check, not a rule of the game.
        if re.match(r"\s*(static_assert|template)\b", line):
            continue
        for a, b in code_spans(line):
            part = line[a:b]
            for old, new in SWAPS:
                for m in re.finditer(re.escape(old), part):
                    col = a + m.start()
                    # " < " inside "<<" or " > " in ">>" or "->" are not ours.
                    if old.strip() in "<>" and (line[col - 1:col] in "<>-" or line[col + len(old):col + len(old) + 1] in "<>="):
                        continue
                    out.append((number, col, old, new))
            for m in NUMBER.finditer(part):
                whole, frac, suffix = m.group(1), m.group(2) or "", m.group(3)
                if frac:
                    new = str(int(whole) + 1) + frac + suffix
                else:
                    new = str(int(whole) + 1) + suffix
                out.append((number, a + m.start(), m.group(0), new))
        # The game's ASCII texts: a letter's case changed.
        for m in LITERAL.finditer(line):
            text = m.group(0)
            k = next((i for i, ch in enumerate(text) if ch.isascii() and ch.isalpha()), None)
            if k is None or line[:m.start()].rstrip().endswith("include"):
                continue
            out.append((number, m.start(), text, text[:k] + text[k].swapcase() + text[k + 1:]))
    return out


def po_mutants(path, lines):
    """One mutant per English text: the case of its first letter changed."""
    out = []
    for number, line in enumerate(lines, 1):
        m = re.match(r'msgstr "(.*)"$', line.rstrip("\n"))
        if not m:
            continue
        text = m.group(1)
        k = next((i for i, ch in enumerate(text) if ch.isascii() and ch.isalpha()), None)
        if k is None:
            continue
        col = len('msgstr "') + k
        out.append((number, col, text[k], text[k].swapcase()))
    return out


def mutants_of(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    make = po_mutants if path.endswith(".po") else cpp_mutants
    return [(path, n, c, old, new) for n, c, old, new in make(path, lines)]


def apply(text, number, col, old, new):
    lines = text.split("\n")
    line = lines[number - 1]
    assert line[col:col + len(old)] == old, (number, col, old, line)
    lines[number - 1] = line[:col] + new + line[col + len(old):]
    return "\n".join(lines)


def run(command, cwd, timeout, log):
    """(status, timed out) of a command whose output goes to log."""
    with open(log, "wb") as out:
        out.write(("$ " + " ".join(command) + "\n").encode())
        out.flush()
        p = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return p.wait(timeout=timeout), False
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            return None, True


class Restorer:
    """Puts the file back on any exit, Ctrl-C and SIGTERM included."""

    def __init__(self):
        self.path = self.text = None
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, self._signal)

    def hold(self, path, text):
        self.path, self.text = path, text

    def restore(self):
        if self.path is not None:
            with open(self.path, "w", encoding="utf-8", newline="") as f:
                f.write(self.text)
            self.path = None

    def _signal(self, number, _frame):
        self.restore()
        sys.exit(128 + number)


def test_one(args, log):
    """What the build and the tests made of the tree as it stands."""
    status, late = run(["cmake", "--build", args.build, "-j", str(args.jobs)], ROOT, args.build_timeout, log)
    if late:
        return "timed out", "build"
    if status != 0:
        with open(log, encoding="utf-8", errors="replace") as f:
            tail = f.read()
        if "the catalogue is refused" in tail:
            return "refused", "catalogue"
        return "invalid", "compiler"
    status, late = run(["ctest", "--test-dir", args.build, "-L", args.labels, "-j", str(args.jobs),
                        "--stop-on-failure", "--timeout", str(args.timeout)], ROOT, args.timeout * 2, log)
    if late:
        return "timed out", "tests"
    if status != 0:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        timed = re.findall(r"\*\*\*Timeout", text)
        failed = re.findall(r"\d+ - (\S+) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted)", text)
        if timed and all(kind == "Timeout" for _, kind in failed):
            return "timed out", "tests"
        return "killed", failed[0][0] if failed else "tests"
    return "survived", ""


def load_equivalent(path):
    """file:line: change -> why, from the committed list of equivalent mutants."""
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, _, why = line.partition("\t")
            out[key.strip()] = why.strip()
    return out


def survivors_of(report):
    """The keys a report lists under survived."""
    keys, section = set(), None
    with open(report, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                section = line[3:].split(" (")[0].strip()
            elif section == "survived" and line.startswith("- `"):
                keys.add(line[3:line.index("`", 3)])
    return keys


def key_of(m):
    path, number, col, old, new = m
    return "%s:%d:%d: %s -> %s" % (os.path.relpath(path, ROOT), number, col + 1, old.strip(), new.strip())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("files", nargs="+", help="C++ files of src/ (not src/platform/), or po/en.po")
    ap.add_argument("--build", default="build-mutants", help="the build directory, configured")
    ap.add_argument("--report", default="build-mutants/mutants.md")
    ap.add_argument("--labels", default="^(unit|scenario|golden)$", help="the ctest labels to run")
    ap.add_argument("--timeout", type=int, default=120, help="seconds for one test")
    ap.add_argument("--build-timeout", type=int, default=600)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--max-per-file", type=int, help="at most this many mutants of each file, drawn at random by --seed")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--minutes", type=float, help="stop starting mutants after this long")
    ap.add_argument("--equivalent", default=os.path.join(ROOT, "scripts", "mutants-equivalent.txt"))
    ap.add_argument("--list", action="store_true", help="print the mutants and stop")
    ap.add_argument("--again", metavar="REPORT",
                    help="run only the mutants a report lists as survived (after a test was strengthened)")
    args = ap.parse_args()

    all_mutants, chosen = [], []
    for f in args.files:
        path = os.path.abspath(f)
        rel = os.path.relpath(path, ROOT)
        if rel.startswith(os.path.join("src", "platform")) or not (rel.startswith("src" + os.sep) or rel.endswith(".po")):
            sys.exit("mutants.py: %s is not the game's core or its English texts" % f)
        these = mutants_of(path)
        all_mutants += these
        if args.max_per_file is not None and args.max_per_file < len(these):
            these = sorted(random.Random(args.seed).sample(these, args.max_per_file), key=lambda m: (m[1], m[2]))
        chosen += these
    if args.again:
        wanted = survivors_of(args.again)
        chosen = [m for m in all_mutants if key_of(m) in wanted]
    if args.list:
        for m in chosen:
            print(key_of(m))
        print("%d mutants of %d" % (len(chosen), len(all_mutants)))
        return 0

    equivalent = load_equivalent(args.equivalent)
    os.makedirs(os.path.dirname(os.path.abspath(args.report)), exist_ok=True)
    # The output of the last build or test run only.
    log = os.path.abspath(args.report) + ".log"
    restorer = Restorer()
    rows, started = [], time.monotonic()
    # The tree as it is must build and pass, or every mutant would be killed.
    state, where = test_one(args, log)
    if state != "survived":
        sys.exit("mutants.py: the unmutated tree does not pass (%s, %s); see %s" % (state, where, log))
    for i, m in enumerate(chosen, 1):
        if args.minutes is not None and time.monotonic() - started > args.minutes * 60:
            print("mutants.py: time is up after %d mutants" % (i - 1), file=sys.stderr)
            break
        path, number, col, old, new = m
        with open(path, encoding="utf-8", newline="") as f:
            original = f.read()
        restorer.hold(path, original)
        try:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(apply(original, number, col, old, new))
            t0 = time.monotonic()
            state, where = test_one(args, log)
        finally:
            restorer.restore()
        key = key_of(m)
        if state == "survived" and key in equivalent:
            state, where = "equivalent", equivalent[key]
        rows.append((state, key, where, time.monotonic() - t0))
        print("[%d/%d] %-10s %s %s" % (i, len(chosen), state, key, where), flush=True)
        write_report(args.report, rows, len(chosen), len(all_mutants))
    # The last mutant's objects are stale: build the tree as it is again.
    run(["cmake", "--build", args.build, "-j", str(args.jobs)], ROOT, args.build_timeout, log)
    write_report(args.report, rows, len(chosen), len(all_mutants))
    print("report: %s" % args.report)
    return 0


def write_report(path, rows, chosen, total):
    counts = {}
    for state, *_ in rows:
        counts[state] = counts.get(state, 0) + 1
    order = ["killed", "refused", "survived", "equivalent", "timed out", "invalid"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Mutants of the C++ core\n\n")
        f.write("%d run of %d chosen (%d in these files).\n\n" % (len(rows), chosen, total))
        f.write(" | ".join("%s %d" % (s, counts.get(s, 0)) for s in order) + "\n\n")
        for state in ["survived", "timed out", "equivalent", "killed", "refused", "invalid"]:
            these = [r for r in rows if r[0] == state]
            if not these:
                continue
            f.write("## %s (%d)\n\n" % (state, len(these)))
            for _, key, where, seconds in these:
                f.write("- `%s`%s (%.0f s)\n" % (key, " — " + where if where else "", seconds))
            f.write("\n")


if __name__ == "__main__":
    sys.exit(main())
