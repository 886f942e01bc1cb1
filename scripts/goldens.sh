#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Makes the golden battles of tests/golden anew from a build's escort-headless
# and prints what changed in them, for review; then says which English texts
# no golden shows. A changed golden is a changed game: review every change and
# commit it with the change that made it, saying why.
#
#   bash scripts/goldens.sh                 every case, from build/
#   BUILD=build-x bash scripts/goldens.sh decoy history
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target escort-headless
python3 tests/golden/golden.py regen --headless "$build/escort-headless" "$@"
python3 tests/golden/golden.py coverage
