#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Plays the random play soak's key scripts through two escort-headless
builds and compares what each leaves, byte for byte: the exit line and
status, standard error, every snapshot (text, attributes, PNG; with
--snap-pauses one at every pause) and KIROKU.DAT. Odd seeds play in
Japanese, even ones in English.

The reference is the build machine's runner; the candidate may be another
build of the same sources, or a cross build run through an emulator:

    compare_runs.py --reference build/escort-headless \\
        --candidate build-cross/s390x/escort-headless --emulator qemu-s390x \\
        --seeds 1-100 --jobs 2

Each run's files are hashed as they are read and removed at once, so a few
hundred runs need little disk. Exit status 1 when any seed differs.
"""

import argparse
import concurrent.futures
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "soak"))
import soak  # noqa: E402

RUN_TIMEOUT = 900


def play(command, run, lang, snap_pauses, top):
    """Runs one script in a fresh directory under top; returns
    {name: sha256 or text} of everything the run leaves."""
    work = os.path.join(top, "run")
    snaps = os.path.join(top, "snaps")
    os.makedirs(work)
    os.makedirs(snaps)
    keys = os.path.join(top, "keys.txt")
    with open(keys, "w", encoding="utf-8", newline="") as f:
        f.write(run["script"].text())
    if run["data"] is not None:
        with open(os.path.join(work, "KIROKU.DAT"), "wb") as f:
            f.write(run["data"].encode("ascii"))
    args = command + ["--keys", keys, "--clock", run["clock"], "--snap-dir", snaps,
                      "--lang", lang]
    if snap_pauses:
        args.append("--snap-pauses")
    try:
        p = subprocess.run(args, cwd=work, capture_output=True, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        return {"status": "no end after %d s" % RUN_TIMEOUT}
    seen = {"status": str(p.returncode), "stdout": p.stdout.decode("utf-8", "replace"),
            "stderr": p.stderr.decode("utf-8", "replace")}
    for folder, prefix in ((snaps, "snap/"), (work, "dir/")):
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                seen[prefix + name] = hashlib.sha256(f.read()).hexdigest()
    return seen


def compare_seed(reference, candidate, seed, snap_pauses):
    """(seed, None or what differs, snapshot count)."""
    run = soak.make_run(seed)
    lang = "ja" if seed % 2 else "en"
    top = tempfile.mkdtemp(prefix="escort-arch-")
    try:
        a = play(reference, run, lang, snap_pauses, os.path.join(top, "a"))
        b = play(candidate, run, lang, snap_pauses, os.path.join(top, "b"))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    snaps = sum(1 for name in a if name.startswith("snap/"))
    if a == b:
        return seed, None, snaps
    names = sorted(set(a) | set(b))
    differ = [n for n in names if a.get(n) != b.get(n)]
    shown = []
    for n in differ[:5]:
        if n in ("status", "stdout", "stderr"):
            shown.append("%s: %r against %r" % (n, a.get(n), b.get(n)))
        else:
            shown.append(n + (" missing" if n not in b else " extra" if n not in a else ""))
    more = " and %d more" % (len(differ) - 5) if len(differ) > 5 else ""
    return seed, "lang %s clock %s: %s%s" % (lang, run["clock"], "; ".join(shown), more), snaps


def seed_range(text):
    """FIRST-LAST, or several of them and single seeds: 1-100,1392."""
    seeds = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        seeds.extend(range(int(first), int(last or first) + 1))
    return seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--reference", required=True, help="the build machine's escort-headless")
    ap.add_argument("--candidate", required=True, help="the escort-headless to compare with it")
    ap.add_argument("--emulator", default="", help="what runs the candidate (e.g. qemu-s390x)")
    ap.add_argument("--seeds", type=seed_range, default=seed_range("1-100"),
                    help="FIRST-LAST[,SEED...]")
    ap.add_argument("--snap-pauses", action="store_true", help="a snapshot at every pause too")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()

    reference = [os.path.abspath(args.reference)]
    candidate = shlex.split(args.emulator) + [os.path.abspath(args.candidate)]
    start = time.time()
    differing = []
    snapshots = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(compare_seed, reference, candidate, seed, args.snap_pauses)
                   for seed in args.seeds]
        for future in concurrent.futures.as_completed(futures):
            seed, difference, snaps = future.result()
            snapshots += snaps
            if difference:
                differing.append(seed)
                print("compare_runs: seed %d differs: %s" % (seed, difference), file=sys.stderr)
    print("compare_runs: %d runs, %d differ, %d snapshot files compared, %.0f s" %
          (len(args.seeds), len(differing), snapshots, time.time() - start))
    if differing:
        print("compare_runs: differing seeds %s" % sorted(differing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
