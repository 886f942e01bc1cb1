#!/bin/bash
# Installs what is missing, then builds escort twice, plainly in build/ and
# with the address and undefined-behaviour sanitizers in build-sanitize/,
# and runs every test on both (the random play soak among them). The
# real-window test runs in the plain build, clang-tidy on its compile
# commands. A Release build in build-release/ runs the unit tests; the Debian
# package is built, installed, tried and purged (tests/install/package_test.sh;
# skipped without root or sudo). The browser build in build-web/ runs its
# unit tests under Node and its page in headless Chromium. Then each fuzz
# target runs for FUZZ_SECONDS (default 45) in a clang build in build-fuzz/.
# Every build here stops on a warning (ESCORT_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
status=0

cmake -S . -B build -G Ninja -DESCORT_WERROR=ON
cmake --build build -j"$jobs"
# A test that fails is run once more before it counts: the real-window tests
# talk to an X server and can lose a race on a loaded machine. A real fault
# fails both times.
(cd build && ctest --output-on-failure --repeat until-pass:2 -j"$jobs") || status=1
bash scripts/tidy.sh || status=1

# The browser build: its unit tests under Node, and the page in headless
# Chromium against the plain build's escort-headless.
bash scripts/web.sh --no-serve --native-build build -DESCORT_WERROR=ON
(cd build-web && ctest --output-on-failure --repeat until-pass:2 -j"$jobs") || status=1

cmake -S . -B build-sanitize -G Ninja -DESCORT_WERROR=ON -DESCORT_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure --repeat until-pass:2 -j"$jobs") || status=1

# The way most users and packagers build: Release, where GCC optimises
# hardest and warns differently. Unit tests only; the rest ran above.
cmake -S . -B build-release -G Ninja -DESCORT_WERROR=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$jobs"
(cd build-release && ctest --output-on-failure -L '^unit$' -j"$jobs") || status=1

# The Debian package, built, installed, played and purged. The unit and
# scenario tests that its build would run have run above: nocheck, unless
# DEB_BUILD_OPTIONS is set.
package_status=0
DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck} bash tests/install/package_test.sh . ||
  package_status=$?
[ "$package_status" -eq 0 ] || [ "$package_status" -eq 77 ] || status=1

bash scripts/fuzz.sh || status=1

exit "$status"
