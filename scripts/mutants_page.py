#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The page half's report: StrykerJS's mutation.json with the survivors that
scripts/mutants-page-equivalent.txt explains shown apart, as a table per
module and a list of what is left.

The list names a mutant by its module, the line it changes (trimmed; for
a change over several lines, such as a block emptied, that code on one
line) and its replacement, not by line number, so that it holds while the
code around moves. A reason that begins "browser:" is a mutant only a browser
can reach, killed by the browser tests it names; any other is equivalent."""
import argparse
import collections
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load_list(path):
    """(module, line, replacement) -> why."""
    listed = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                sys.exit("%s:%d: want module, line, replacement and why, tab-separated" % (path, number))
            module, code, replacement, why = fields
            listed[(module, code.strip(), replacement)] = why
    return listed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("report", help="Stryker's mutation.json")
    ap.add_argument("--list", default=os.path.join(ROOT, "scripts", "mutants-page-equivalent.txt"))
    ap.add_argument("--out", help="write the report here too (Markdown)")
    args = ap.parse_args()
    listed = load_list(args.list)
    used = set()
    files = json.load(open(args.report, encoding="utf-8"))["files"]
    counts = collections.OrderedDict()
    left = []
    for path in sorted(files):
        module = os.path.basename(path)
        source = files[path]["source"].split("\n")
        c = counts.setdefault(module, collections.Counter())
        for m in sorted(files[path]["mutants"], key=lambda m: (m["location"]["start"]["line"], m["location"]["start"]["column"])):
            state = m["status"]
            line, column = m["location"]["start"]["line"], m["location"]["start"]["column"]
            end = m["location"]["end"]
            if end["line"] == line:
                code = source[line - 1].strip()
            else:
                lines = source[line - 1:end["line"]]
                lines[-1] = lines[-1][:end["column"] - 1]
                lines[0] = lines[0][column - 1:]
                code = " ".join(" ".join(lines).split())
            if state in ("Survived", "NoCoverage"):
                key = (module, code, m.get("replacement", ""))
                if key in listed:
                    used.add(key)
                    state = "browser-only" if listed[key].startswith("browser:") else "equivalent"
                else:
                    state = "survived"
                    left.append("%s:%d:%d: %s -> %s | %s" % (module, line, column, m["mutatorName"],
                                                           m.get("replacement", "").replace("\n", " ")[:60], code[:80]))
            c[{"Killed": "killed", "Timeout": "timed out"}.get(state, state)] += 1
    states = ["killed", "timed out", "survived", "equivalent", "browser-only"]
    out = ["| module | " + " | ".join(states) + " |", "|---" * (len(states) + 1) + "|"]
    total = collections.Counter()
    for module, c in counts.items():
        total.update(c)
        out.append("| %s | %s |" % (module, " | ".join(str(c.get(s, 0)) for s in states)))
    out.append("| all | %s |" % " | ".join(str(total.get(s, 0)) for s in states))
    out += ["", "Survivors (%d):" % len(left), ""] + ["    " + s for s in left]
    stale = sorted(k for k in listed if k not in used and k[0] in counts)
    if stale:
        out += ["", "Listed but not met (the code changed?):", ""] + ["    %s: %s -> %s" % k for k in stale]
    text = "\n".join(out) + "\n"
    sys.stdout.write(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
