#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""What building and starting the game needs is in install-deps.sh's play set.

Every file the game's build reads from the system (the tools it runs, the
headers its objects include, the libraries and fonts it takes in) and every
library that escort loads belongs to a package of the play set or to one
that the set's packages depend on. A package missing from the set shows as
the file that needs it.

usage: play_set_test.py SOURCE-DIR BUILD-DIR ESCORT TOOL...
  TOOL: the programs the build runs (cmake, ninja, the compiler, ...)
"""

import os
import shutil
import subprocess
import sys

# What the game's build makes: the programs, the icons (and, through
# them, the generators of the tables, the catalogue and the icon).
TARGETS = ["escort", "escort-headless", "escort_icons"]


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def build_inputs(build_dir):
    """The system files the targets' build reads: inputs and included headers."""
    inputs = run("ninja", "-C", build_dir, "-t", "inputs", *TARGETS).split()
    objects = [path for path in inputs if path.endswith(".o")]
    deps = run("ninja", "-C", build_dir, "-t", "deps", *objects).splitlines() if objects else []
    files = set(inputs) | {line.strip() for line in deps if line.startswith("    ")}
    return {os.path.normpath(f) for f in files if f.startswith("/")}


def loaded_libraries(program):
    libraries = set()
    for line in run("ldd", program).splitlines():
        if "=>" in line:
            path = line.split("=>")[1].split("(")[0].strip()
            if path.startswith("/"):
                libraries.add(path)
    return libraries


def spellings(path):
    """The names dpkg may know a file by: as given, resolved, and either
    side of the merged /usr."""
    names = [path, os.path.realpath(path)]
    for name in list(names):
        for merged in ("/lib", "/bin", "/sbin"):
            if name.startswith("/usr" + merged + "/"):
                names.append(name[len("/usr"):])
            elif name.startswith(merged + "/"):
                names.append("/usr" + name)
    return list(dict.fromkeys(names))


def parse_owners(found):
    """dpkg-query -S's answer as each file's packages. A file that another
    package diverts is listed under both ("binutils-multiarch,
    binutils-x86-64-linux-gnu: /usr/bin/x86_64-linux-gnu-ar"): either one
    brings it."""
    owner = {}
    for line in found.splitlines():
        if line.startswith("diversion "):
            continue
        packages, _, name = line.rpartition(": ")
        listed = [package.split(":")[0].strip() for package in packages.split(",")]
        owner.setdefault(name, []).extend(package for package in listed if package)
    return owner


def owners(paths):
    """Each path's packages (an empty list for a file no package installed)."""
    names = {path: spellings(path) for path in paths}
    every = sorted({name for spelled in names.values() for name in spelled})
    found = subprocess.run(["dpkg-query", "-S", *every], capture_output=True, text=True).stdout
    owner = parse_owners(found)
    return {path: [package for n in spelled for package in owner.get(n, [])]
            for path, spelled in names.items()}


def closure(packages):
    """The packages and everything they depend on, as installed here."""
    tree = run("apt-cache", "depends", "--recurse", "--installed", "--no-recommends",
               "--no-suggests", "--no-conflicts", "--no-breaks", "--no-replaces",
               "--no-enhances", *packages)
    reached = set(packages)
    for line in tree.splitlines():
        word = line.strip().lstrip("|")
        if ":" in word and not line.startswith(" "):
            word = word.split(":")[0]
        elif ":" in word:
            word = word.split(":", 1)[1].strip()
        word = word.strip("<>").split(":")[0]
        if word:
            reached.add(word)
    return reached


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    source_dir, build_dir, escort, *tools = sys.argv[1:]
    install_deps = os.path.join(source_dir, "scripts", "install-deps.sh")
    ours = tuple(os.path.realpath(d) + os.sep for d in (source_dir, build_dir))
    for command in ("dpkg-query", "apt-cache", "ninja", "ldd"):
        if not shutil.which(command):
            print(f"play set test: skipped, no {command} here")
            return 77
    play = run("bash", install_deps, "--list", "play").split()
    reached = closure(play)

    needs = {}
    for path in build_inputs(build_dir):
        needs[path] = "the build reads"
    for tool in tools:
        needs[os.path.realpath(shutil.which(tool) or tool)] = "the build runs"
    for library in loaded_libraries(escort):
        needs.setdefault(library, "escort loads")

    owner = owners(needs)
    problems = []
    for path in sorted(needs):
        packages = owner[path]
        if not packages:
            if not os.path.realpath(path).startswith(ours):
                problems.append(f"{needs[path]} {path}, which no package installed")
        elif not reached.intersection(packages):
            problems.append(f"{needs[path]} {path}, from {' or '.join(dict.fromkeys(packages))}, "
                            "which the play set does not bring")
    packages = sorted({p for listed in owner.values() for p in listed[:1]})
    print(f"play set test: {len(needs)} files, from {len(packages)} packages and this tree; "
          f"the play set brings {len(reached)} packages")
    if problems:
        for problem in problems:
            print("FAIL:", problem)
        print("Add the package (or one that depends on it) to the play set in", install_deps)
        return 1
    print("play set test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
