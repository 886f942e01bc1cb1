#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Golden battles: key scripts played by escort-headless and compared, byte
for byte, with what the game showed and stored when the goldens were made.

    golden.py check --headless build/escort-headless [--emulator QEMU] [CASE...]
    golden.py regen --headless build/escort-headless [CASE...]
    golden.py coverage [--po po/en.po]

A case is cases/NAME.keys, a key script whose "#:" comment lines say how it
is run (the runner skips them as comments):

    #: clock 00:00:27          the time of day (default 00:00:00)
    #: lang ja en              the languages it is played in (default both)
    #: snap-pauses             also a snapshot as every pause begins
    #: keep final pause-3      the snapshots kept whole; of the others only
                               the .txt is kept (default: all whole)
    #: kiroku empty            KIROKU.DAT before the run: empty (default),
    #: kiroku none               none at all,
    #: kiroku file NAME          the bytes of fixtures/NAME,
    #: kiroku bytes 1,2\\r\\n      these bytes (Python escapes),
    #: kiroku directory          a directory of that name,
    #: kiroku sparse N           a file of N zero bytes (made sparse),
    #: kiroku under-a-file       a link into a plain file (ENOTDIR),
    #: kiroku immutable          an empty file that may not be changed,
    #: kiroku full-disk          4096 bytes of records, alone with a filler
                                 on a tmpfs with no page left

Its goldens are expected/NAME/LANG/: run.txt (the exit line, then standard
error if anything was written there), KIROKU.DAT as the run left it (when
the run left a plain file of it, and only where the case prepared an
ordinary one), and the snapshots.

The last two need root's powers (a file's attribute flags; a tmpfs mounted
in a mount namespace of its own): where the machine refuses them, the case
is skipped (status 77), and regen leaves its goldens as they are.

check runs every case named (all by default) and fails where any file
differs, is missing or is new. regen writes the goldens anew from the build
given and prints what changed, for review: a changed golden is a changed
game. coverage says which msgstr of the English catalogue shows in no
English golden.
"""

import argparse
import codecs
import difflib
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import png  # noqa: E402

HERE = Path(__file__).resolve().parent
CASES = HERE / "cases"
EXPECTED = HERE / "expected"
FIXTURES = HERE / "fixtures"
PO = HERE.parent.parent / "po" / "en.po"
RUN_TIMEOUT = 120
# A run that cannot be given what its case needs (the powers of root).
CANNOT = 77
# The file attribute ioctls and their immutable flag (linux/fs.h).
FS_IOC_GETFLAGS, FS_IOC_SETFLAGS, FS_IMMUTABLE_FL = 0x80086601, 0x40086602, 0x10
# A tmpfs counts whole 4096-byte pages: a results file of exactly one page
# needs a new one for the next line.
FULL_PAGE_RECORDS = b"1,100,10,0,0\r\n" * 284 + b"10,100,10,0,0\r\n" * 8

# English texts that no golden can show, and why. coverage names each of
# them in its report; one that does show, or a missing text not listed here,
# fails it.
UNREACHABLE = {
    "Argument out of range (ERR=5)":
        "raised only by a drawing or text call out of range, which the game's own rules never make",
    "Subscript out of range (ERR=9)":
        "raised only by a table index out of bounds, which the game's own rules never make",
    "Division by 0 (ERR=11)": "no rule of the game divides by a value that can be 0",
    "Out of string space (ERR=14)": "no text of the game can grow without bound",
    "Disk media error (ERR=72)": "no fault of the file system is mapped to it",
    "Undefined error (ERR=??)":
        "shown for an error number without a text of its own, which the game never raises",
    "★★★  OUT OF WEAPONS  ★★★":
        "printed on row 1 as the battle ends, where the verdict's first line covers it whole"
        " before the next pause or key (the Japanese text is longer and keeps one star)",
    "Disk not ready (ERR=71)":
        "needs another program to hold KIROKU.DAT locked for 10 s, too slow for the corpus;"
        " locked_results_test plays it",
}


class Case:
    def __init__(self, path):
        self.path = path
        self.name = path.stem
        self.keys = path.read_bytes()
        self.clock = "00:00:00"
        self.langs = ["ja", "en"]
        self.snap_pauses = False
        self.keep = None
        self.kiroku = ("empty", "")
        for line in self.keys.decode("utf-8").splitlines():
            if not line.startswith("#:"):
                continue
            word, _, rest = line[2:].strip().partition(" ")
            rest = rest.strip()
            if word == "clock":
                self.clock = rest
            elif word == "lang":
                self.langs = rest.split()
            elif word == "snap-pauses":
                self.snap_pauses = True
            elif word == "keep":
                self.keep = set(rest.split())
            elif word == "kiroku":
                kind, _, arg = rest.partition(" ")
                self.kiroku = (kind, arg)
            else:
                raise SystemExit(f"{path}: unknown directive {word!r}")

    def prepare(self, run_dir):
        kind, arg = self.kiroku
        target = run_dir / "KIROKU.DAT"
        if kind == "empty":
            target.write_bytes(b"")
        elif kind == "none":
            pass
        elif kind == "file":
            shutil.copyfile(FIXTURES / arg, target)
        elif kind == "bytes":
            target.write_bytes(codecs.escape_decode(arg.encode("ascii"))[0])
        elif kind == "directory":
            target.mkdir()
        elif kind == "sparse":
            with open(target, "wb") as f:
                f.truncate(int(arg))
        elif kind == "under-a-file":
            (run_dir / "plain").write_bytes(b"")
            target.symlink_to("plain/KIROKU.DAT")
        elif kind == "immutable":
            target.write_bytes(b"")
            if not set_immutable(target, True):
                return False
        elif kind == "full-disk":
            pass  # made inside the run's own mount namespace
        else:
            raise SystemExit(f"{self.path}: unknown results file {kind!r}")
        return True

    def keeps_results_file(self):
        return self.kiroku[0] in ("empty", "none", "file", "bytes", "immutable", "full-disk")

    def run(self, headless, lang, run_dir, emulator=None):
        """Plays the case in run_dir; returns {golden file name: bytes}, or
        None when the machine cannot give the case what it needs."""
        if not self.prepare(run_dir):
            return None
        (run_dir / "keys.txt").write_bytes(self.keys)
        up = "../" if self.kiroku[0] == "full-disk" else ""
        args = ([emulator] if emulator else []) + [
            headless, "--keys", up + "keys.txt", "--clock", self.clock,
            "--snap-dir", up + "snaps", "--lang", lang]
        if self.snap_pauses:
            args.append("--snap-pauses")
        if self.kiroku[0] == "full-disk":
            args = ["unshare", "--mount", "--propagation", "private", sys.executable,
                    str(Path(__file__).resolve()), "on-full-disk", str(run_dir)] + args
        try:
            p = subprocess.run(args, cwd=run_dir, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=RUN_TIMEOUT)
        except FileNotFoundError:
            if self.kiroku[0] == "full-disk":
                return None  # no unshare here
            raise
        except subprocess.TimeoutExpired as e:
            raise SystemExit(f"{self.name} ({lang}): {e}")
        finally:
            if self.kiroku[0] == "immutable":
                set_immutable(run_dir / "KIROKU.DAT", False)
        if self.kiroku[0] == "full-disk" and not p.stdout and (
                p.returncode == CANNOT or p.stderr.startswith(b"unshare:")):
            return None  # no mount namespace or tmpfs for this process
        run = p.stdout
        if p.stderr:
            run += b"stderr:\n" + p.stderr
        files = {"run.txt": run}
        results = run_dir / "KIROKU.DAT"
        if self.keeps_results_file() and results.is_file() and not results.is_symlink():
            files["KIROKU.DAT"] = results.read_bytes()
        snaps = run_dir / "snaps"
        if snaps.is_dir():
            for f in sorted(snaps.iterdir()):
                snap, ext = f.stem, f.suffix
                if ext != ".txt" and self.keep is not None and snap not in self.keep:
                    continue
                files[f.name] = f.read_bytes()
        return files


def set_immutable(path, on):
    """Sets or clears a file's immutable flag; False where that is refused."""
    try:
        fd = os.open(path, os.O_RDONLY)
    except OSError:
        return False
    try:
        flags = int.from_bytes(fcntl.ioctl(fd, FS_IOC_GETFLAGS, bytes(4)), sys.byteorder)
        flags = flags | FS_IMMUTABLE_FL if on else flags & ~FS_IMMUTABLE_FL
        fcntl.ioctl(fd, FS_IOC_SETFLAGS, flags.to_bytes(4, sys.byteorder))
        return True
    except OSError:
        return False
    finally:
        os.close(fd)


def on_full_disk(run_dir, args):
    """Inside a mount namespace of its own: plays args in run_dir/disk, a
    64 KiB tmpfs holding KIROKU.DAT (one full page) and a filler that takes
    every other page; then copies KIROKU.DAT out into run_dir."""
    disk = Path(run_dir) / "disk"
    disk.mkdir()
    mount = ["mount", "-t", "tmpfs", "-o", "size=64k", "escort-golden", str(disk)]
    if subprocess.run(mount, capture_output=True).returncode != 0:
        return CANNOT
    (disk / "KIROKU.DAT").write_bytes(FULL_PAGE_RECORDS)
    fd = os.open(disk / "filler", os.O_WRONLY | os.O_CREAT, 0o644)
    for block in (b"x" * 4096, b"x"):
        try:
            while os.write(fd, block) > 0:
                pass
        except OSError:
            pass
    os.close(fd)
    p = subprocess.run(args, cwd=disk, stdin=subprocess.DEVNULL)
    shutil.copyfile(disk / "KIROKU.DAT", Path(run_dir) / "KIROKU.DAT")
    return p.returncode


def load_cases(names):
    every = sorted(CASES.glob("*.keys"))
    if not names:
        return [Case(p) for p in every]
    known = {p.stem: p for p in every}
    missing = [n for n in names if n not in known]
    if missing:
        raise SystemExit("no such case: " + ", ".join(missing))
    return [Case(known[n]) for n in names]


def expected_files(directory):
    if not directory.is_dir():
        return {}
    return {f.name: f.read_bytes() for f in sorted(directory.iterdir()) if f.is_file()}


def png_pixels(data):
    """The rows of an 8-bit RGB PNG without interlace (what the runner
    writes), as bytes of width * 3; None for any other."""
    try:
        picture = png.decode(data)
    except ValueError:
        return None
    return picture.rows if picture.colour == png.RGB else None


def picture_change(old, new):
    """Where two pictures differ: the count of pixels and their bounding box."""
    a, b = png_pixels(old), png_pixels(new)
    if a is None or b is None or len(a) != len(b) or len(a[0]) != len(b[0]):
        return f"{len(old)} bytes -> {len(new)} bytes"
    changed, box = 0, [None, None, None, None]
    for y, (ra, rb) in enumerate(zip(a, b)):
        if ra == rb:
            continue
        for x in range(len(ra) // 3):
            if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]:
                changed += 1
                box = [x if box[0] is None else min(box[0], x), y if box[1] is None else box[1],
                       x if box[2] is None else max(box[2], x), y]
    if not changed:
        return "the same pixels, encoded differently"
    return f"{changed} pixels differ, within ({box[0]},{box[1]})-({box[2]},{box[3]})"


def describe(name, old, new):
    """What changed in one golden file, for a person to read."""
    if old is None:
        return [f"  new      {name} ({len(new)} bytes)"]
    if new is None:
        return [f"  gone     {name}"]
    lines = [f"  changed  {name}"]
    if name.endswith(".png"):
        lines.append("    " + picture_change(old, new))
        return lines
    a = old.decode("utf-8", "replace").splitlines()
    b = new.decode("utf-8", "replace").splitlines()
    diff = list(difflib.unified_diff(a, b, "golden", "now", lineterm="", n=1))
    lines += ["    " + d for d in diff[:60]]
    if len(diff) > 60:
        lines.append(f"    ... {len(diff) - 60} more lines of difference")
    return lines


def compare(old, new):
    report = []
    for name in sorted(set(old) | set(new)):
        if old.get(name) != new.get(name):
            report += describe(name, old.get(name), new.get(name))
    return report


def play(case, args, lang):
    with tempfile.TemporaryDirectory(prefix="escort-golden-") as d:
        return case.run(args.headless, lang, Path(d), args.emulator)


def check(args):
    failed = skipped = runs = 0
    for case in load_cases(args.cases):
        for lang in case.langs:
            runs += 1
            where = EXPECTED / case.name / lang
            old = expected_files(where)
            if not old:
                print(f"{case.name} ({lang}): no goldens in {where}; make them with"
                      " scripts/goldens.sh")
                failed += 1
                continue
            new = play(case, args, lang)
            if new is None:
                print(f"{case.name} ({lang}): skipped, it needs root's powers")
                skipped += 1
                continue
            report = compare(old, new)
            if report:
                failed += 1
                print(f"{case.name} ({lang}) differs from its goldens:")
                print("\n".join(report))
    if failed:
        print(f"{failed} golden run(s) differ. If the game was meant to change, regenerate"
              " with scripts/goldens.sh, review every change and say why in the commit.")
        return 1
    return CANNOT if skipped and skipped == runs else 0


def regen(args):
    cases = load_cases(args.cases)
    changed = 0
    for case in cases:
        for lang in case.langs:
            where = EXPECTED / case.name / lang
            old = expected_files(where)
            new = play(case, args, lang)
            if new is None:
                print(f"{case.name} ({lang}): not played, it needs root's powers;"
                      " its goldens are left as they are")
                continue
            report = compare(old, new)
            if not report:
                continue
            changed += 1
            print(f"{case.name} ({lang}):")
            print("\n".join(report))
            if where.exists():
                shutil.rmtree(where)
            where.mkdir(parents=True)
            for name, data in new.items():
                (where / name).write_bytes(data)
    if not args.cases:
        # Goldens of a case that is gone, or of a language it no longer plays.
        wanted = {(c.name, lang) for c in cases for lang in c.langs}
        for case_dir in sorted(EXPECTED.iterdir()) if EXPECTED.is_dir() else []:
            for lang_dir in sorted(case_dir.iterdir()):
                if (case_dir.name, lang_dir.name) not in wanted:
                    print(f"{case_dir.name} ({lang_dir.name}): removed")
                    shutil.rmtree(lang_dir)
                    changed += 1
            if not any(case_dir.iterdir()):
                case_dir.rmdir()
    print(f"{changed} golden run(s) changed" if changed else "no golden changed")
    return 0


def po_strings(path):
    """The msgstr texts of a catalogue (the header left out)."""
    texts, msgid, current, field = [], None, None, None

    def flush():
        if field == "msgstr" and msgid and current:
            texts.append(current)

    def unquote(s):
        return codecs.escape_decode(s.strip()[1:-1].encode("utf-8"))[0].decode("utf-8")

    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("msgid "):
            flush()
            field, current = "msgid", unquote(line[6:])
        elif line.startswith("msgstr "):
            msgid = current
            field, current = "msgstr", unquote(line[7:])
        elif line.startswith('"') and field:
            current += unquote(line)
        elif not line.strip() or line.startswith("#"):
            flush()
            field, current = None, None
    flush()
    return texts


def pattern_of(text):
    """A text as the screen can show it: a run of # is a number field of that
    width (or a number too wide for it, after a %), & ... & a text field of
    at most that width; trailing blanks are not written to the .txt, and a
    word is not matched inside a longer one."""
    text = text.rstrip(" ")
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "#":
            j = i
            while j < len(text) and text[j] == "#":
                j += 1
            out.append(r"(?:.{%d}|%%-?[0-9.]+)" % (j - i))
            i = j
        elif c == "&" and "&" in text[i + 1:]:
            j = text.index("&", i + 1) + 1
            out.append(".{0,%d}" % (j - i))
            i = j
        else:
            out.append(re.escape(c))
            i += 1
    body = "".join(out)
    if text[:1].isalnum():
        body = r"(?<![A-Za-z0-9])" + body
    if text[-1:].isalnum():
        body += r"(?![A-Za-z0-9])"
    return re.compile(body)


def coverage(args):
    lines = set()
    for f in sorted(EXPECTED.glob("*/en/*.txt")):
        lines.update(f.read_text(encoding="utf-8").splitlines())
    shown = "\n".join(sorted(lines))
    missing, unreachable_shown = [], []
    texts = sorted(set(po_strings(args.po)))
    for text in texts:
        found = pattern_of(text).search(shown) is not None
        if text in UNREACHABLE:
            if found:
                unreachable_shown.append(text)
        elif not found:
            missing.append(text)
    print(f"{len(texts) - len(missing) - len(UNREACHABLE)} of {len(texts)} English texts"
          " show in an English golden.")
    for text in sorted(UNREACHABLE):
        print(f"not shown, cannot be: {text!r}: {UNREACHABLE[text]}")
    for text in missing:
        print(f"NOT SHOWN in any English golden: {text!r}")
    for text in unreachable_shown:
        print(f"listed as unreachable but shown: {text!r}")
    stale = sorted(set(UNREACHABLE) - set(texts))
    for text in stale:
        print(f"listed as unreachable but not in the catalogue: {text!r}")
    return 1 if missing or unreachable_shown or stale else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("check", "regen"):
        p = sub.add_parser(name)
        p.add_argument("--headless", required=True)
        p.add_argument("--emulator", help="runs the runner (qemu-user for another architecture's)")
        p.add_argument("cases", nargs="*")
    p = sub.add_parser("coverage")
    p.add_argument("--po", default=str(PO))
    # Used by a run of a full-disk case, in its own mount namespace.
    p = sub.add_parser("on-full-disk")
    p.add_argument("run_dir")
    p.add_argument("args", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command == "on-full-disk":
        return on_full_disk(args.run_dir, args.args)
    if args.command in ("check", "regen"):
        args.headless = os.path.abspath(args.headless)
    return {"check": check, "regen": regen, "coverage": coverage}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
