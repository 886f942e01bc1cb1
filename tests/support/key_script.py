# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""Key scripts as escort-headless reads them (docs/headless.md), for the
tests written in Python: the soak writes them, the browser tests read them
to type their keys into a page and hand them to the runner."""

import re

# The keys a script names between < and >.
NAMED_KEYS = ("RET", "BS", "UP", "DOWN", "LEFT", "RIGHT", "SP", "LT")
# Not keys: line ends and tabs anywhere, and whole lines starting with #.
IGNORED = "\t\r\n"
COMMENT = "#"

_TOKEN = re.compile(r"<([^<>]*)>")


def token(key, spell_space=False):
    """The script's text for one key: a name of NAMED_KEYS or a printable
    ASCII character. A blank is written as it is, or as <SP> when
    spell_space; a < is always <LT>."""
    if key in NAMED_KEYS:
        return "<%s>" % key
    if key == "<":
        return "<LT>"
    if key == " " and spell_space:
        return "<SP>"
    if len(key) != 1 or not " " <= key <= "~":
        raise ValueError("no key: %r" % key)
    return key


def snap_token(name):
    return "<snap:%s>" % name


def clock_token(hms):
    return "<clock:%s>" % hms


def starts_comment(text):
    """Whether TEXT at the start of a line would make the line a comment."""
    return text.startswith(COMMENT)


def parse(text, extra=None):
    """The steps of a script, in order: ("key", K) with K a character (a
    blank is " ") or a name of NAMED_KEYS, ("snap", NAME), ("clock",
    "HH:MM:SS"). A token that extra(name) accepts is ("key", name) too (the
    browser tests' keypad keys). Anything else between < and >, or a < with
    no >, is a ValueError, as the runner refuses it."""
    steps = []
    for number, line in enumerate(re.split(r"\r?\n", text), 1):
        if starts_comment(line):
            continue
        i = 0
        while i < len(line):
            c = line[i]
            if c in IGNORED:
                i += 1
                continue
            if c != "<":
                steps.append(("key", c))
                i += 1
                continue
            m = _TOKEN.match(line, i)
            if not m:
                raise ValueError("line %d: a < without its >" % number)
            name = m.group(1)
            i = m.end()
            if name.startswith("snap:"):
                steps.append(("snap", name[5:]))
            elif name.startswith("clock:"):
                steps.append(("clock", name[6:]))
            elif name in NAMED_KEYS or (extra is not None and extra(name)):
                steps.append(("key", name))
            else:
                raise ValueError("line %d: no such token <%s>" % (number, name))
    return steps


def script(steps):
    """The text of a script of these steps (as parse gives them)."""
    out = []
    for kind, name in steps:
        if kind == "snap":
            out.append(snap_token(name))
        elif kind == "clock":
            out.append(clock_token(name))
        else:
            out.append(token(name))
    return "".join(out)
