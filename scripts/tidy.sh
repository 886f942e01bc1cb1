#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the checks of .clang-tidy over src/ and tools/, on the
# compile commands of build/ (BUILD_DIR; configured when missing), JOBS at a
# time. Prints one line a finding; exit status 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -G Ninja >/dev/null
# src/ includes the glyph tables and the English catalogue, which the build
# generates.
cmake --build "$build" --target generated/escort_tables.h generated/escort_catalogue.h >/dev/null

mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "${files[@]/#/$PWD/}" >"$log" 2>&1 || true
findings=$(sed -e 's/\x1b\[[0-9;]*m//g' -e "s|$PWD/||" "$log" |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  exit 1
fi
echo "clang-tidy: nothing found in ${#files[@]} files"
