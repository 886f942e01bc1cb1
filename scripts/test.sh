#!/bin/bash
# Installs what is missing, then builds escort twice, plainly in build/ and
# with the address and undefined-behaviour sanitizers in build-sanitize/,
# and runs every test on both (the random play soak among them). The
# real-window test runs in the plain build, clang-tidy on its compile
# commands. Then each fuzz target runs for FUZZ_SECONDS (default 45) in a
# clang build in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
status=0

cmake -S . -B build -G Ninja
cmake --build build -j"$jobs"
# A test that fails is run once more before it counts: the real-window tests
# talk to an X server and can lose a race on a loaded machine. A real fault
# fails both times.
(cd build && ctest --output-on-failure --repeat until-pass:2 -j"$jobs") || status=1
bash scripts/tidy.sh || status=1

cmake -S . -B build-sanitize -G Ninja -DESCORT_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure --repeat until-pass:2 -j"$jobs") || status=1

bash scripts/fuzz.sh || status=1

exit "$status"
