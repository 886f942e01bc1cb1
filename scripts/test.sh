#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Installs what is missing, checks that every file names its licence (reuse
# lint), then builds escort twice, plainly in build/ and
# with the address and undefined-behaviour sanitizers in build-sanitize/,
# and runs every test on both (the random play soak among them). The
# real-window test runs in the plain build, clang-tidy on its compile
# commands. escort-headless is cross-built for i386 and s390x in
# build-cross/ (scripts/cross.sh) and the package for arm64
# (tests/install/cross_package_test.sh), and played under qemu-user against
# the plain build. A Release build in build-release/ runs the unit tests; the Debian
# package is built, installed, tried and purged (tests/install/package_test.sh;
# skipped without root or sudo). The browser build in build-web/ runs its
# unit tests under Node and its page in headless Chromium. Then each fuzz
# target runs for FUZZ_SECONDS (default 45) in a clang build in build-fuzz/,
# side by side. Every build here stops on a warning (ESCORT_WERROR). On a
# machine of 8 cores or more, the window layer runs beside the builds that
# follow it, the browser layer beside the sanitizer and Release builds (the
# builds leave them two cores), and the fuzz targets beside the package.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Where CI's time goes: a line at the end of each stage with its wall
# seconds and the CPU seconds (user and system, all cores) of what it ran.
# A layer beside the builds reports its own wall time when it ends.
stage_name=''
stage_start=$SECONDS
stage_cpu=0
stage() {
  # times in this shell, not in a subshell: only this shell counts its
  # children.
  times >"$work/times"
  local cpu
  cpu=$(awk 'NR == 2 { split($1, u, "m"); split($2, s, "m")
    printf "%d\n", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$work/times")
  if [ -n "$stage_name" ]; then
    echo "test.sh: $stage_name took $((SECONDS - stage_start)) s (CPU $((cpu - stage_cpu)) s)"
  fi
  stage_name=$1
  stage_start=$SECONDS
  stage_cpu=$cpu
}

stage 'install-deps'
bash scripts/install-deps.sh dev
jobs=$(nproc)
status=0
# The window layer spends most of its time waiting for the X server and
# the game: with cores to spare it overlaps the builds.
build_jobs=$jobs
overlap=''
if [ "$jobs" -ge 8 ]; then
  overlap=yes
  build_jobs=$((jobs - 2))
fi

# Every file names its copyright and licence: two SPDX lines at its top, or
# an entry of .reuse/dep5 for a file that cannot carry a comment.
stage 'reuse lint'
reuse_log=$(mktemp)
if ! reuse lint >"$reuse_log" 2>&1; then
  cat "$reuse_log"
  missing=$(sed -n '/^# MISSING COPYRIGHT AND LICENSING INFORMATION/,/^# /{s/^\* //p}' "$reuse_log")
  echo "test.sh: reuse lint failed. Files without SPDX lines:${missing:+ }$(echo "$missing" | paste -sd' ')"
  # Spelt in two, or reuse would read these lines as this file's own.
  spdx=SPDX
  echo "test.sh: give each two lines at its top, in its own comment syntax:"
  echo "  $spdx-FileCopyrightText: 2026 Seed 35fadcaf maintainers"
  echo "  $spdx-License-Identifier: MIT"
  echo "test.sh: or, where a file cannot carry a comment, name it in .reuse/dep5"
  status=1
fi
rm -f "$reuse_log"

# Runs the tests of the build directory $1 that ctest's further arguments
# pick, each once: a test that fails has failed.
run_tests() {
  local dir=$1
  shift
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

# The window and browser layers talk to an X server or to Chromium, whose
# start can lose a race on a loaded machine: a test of theirs that fails runs
# once more. A pass at the second try is named here and again at the end, so
# a test that is turning flaky shows in the log. A real fault fails both times.
run_retried() {
  local dir=$1
  shift
  run_tests "$dir" "$@" && return 0
  local failed_log="$dir/Testing/Temporary/LastTestsFailed.log" first still
  first=$(cut -d: -f2- "$failed_log" 2>/dev/null | sort)
  echo "test.sh: running once more what failed: $(echo "$first" | paste -sd' ')"
  if run_tests "$dir" --rerun-failed; then
    still=''
  else
    still=$(cut -d: -f2- "$failed_log" 2>/dev/null | sort)
  fi
  local name
  for name in $(comm -23 <(echo "$first") <(echo "$still")); do
    echo "test.sh: $name passed only on the second try"
    echo "$name" >>"$work/second_try"
  done
  [ -z "$still" ]
}

# Runs the layer NAME ("$2"...) now; with cores to spare, beside what
# follows, its output shown when wait_layers collects it.
layer_pids=()
layer_names=()
timed_layer() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  echo "test.sh: the $name layer took $((SECONDS - start)) s"
  return "$rc"
}
beside() {
  local name=$1
  shift
  if [ -z "$overlap" ]; then
    stage "$name layer"
    "$@" || status=1
    return 0
  fi
  echo "test.sh: the $name layer runs beside what follows"
  timed_layer "$name" "$@" >"$work/$name.log" 2>&1 &
  layer_pids+=($!)
  layer_names+=("$name")
}
wait_layers() {
  local i
  for i in "${!layer_pids[@]}"; do
    wait "${layer_pids[$i]}" || status=1
    echo "test.sh: --- the ${layer_names[$i]} layer ---"
    cat "$work/${layer_names[$i]}.log"
  done
  layer_pids=()
  layer_names=()
}

# The tests on, also in a build/ that scripts/play.sh made without them.
stage 'plain build'
cmake -S . -B build -G Ninja -DESCORT_WERROR=ON -DESCORT_BUILD_TESTS=ON
cmake --build build -j"$jobs"
stage 'plain tests'
run_tests build -LE '^window$' || status=1
beside window run_retried build -L '^window$'
stage 'clang-tidy'
JOBS=$build_jobs bash scripts/tidy.sh || status=1

# Other Debian architectures, with the cross compilers and qemu-user: each
# plays the first 100 generated runs, compared byte for byte with the plain
# build's. i386 and s390x play the golden battles too, and i386 (x87 floats)
# runs the library's unit tests; arm64's runner is the cross-built package's.
# The whole unit and scenario layers on every architecture take too long for
# here: scripts/cross.sh runs them.
stage 'i386'
bash scripts/cross.sh --native build --unit-only i386 || status=1
stage 's390x'
bash scripts/cross.sh --native build --no-tests s390x || status=1
stage 'arm64 package'
cross_status=0
bash tests/install/cross_package_test.sh . build/escort-headless arm64 || cross_status=$?
[ "$cross_status" -eq 0 ] || [ "$cross_status" -eq 77 ] || status=1

# The browser build: its unit tests under Node, and the page in headless
# Chromium against the plain build's escort-headless.
stage 'web build'
bash scripts/web.sh --no-serve --native-build build -DESCORT_WERROR=ON -DESCORT_BUILD_TESTS=ON
stage 'web unit tests'
run_tests build-web -LE '^browser$' || status=1
# With cores to spare, beside the sanitizer and Release builds, which leave
# it two.
beside browser run_retried build-web -L '^browser$'

stage 'sanitize build'
cmake -S . -B build-sanitize -G Ninja -DESCORT_WERROR=ON -DESCORT_SANITIZE=ON
cmake --build build-sanitize -j"$build_jobs"
stage 'sanitize tests'
run_tests build-sanitize || status=1

# The way most users and packagers build: Release, where GCC optimises
# hardest and warns differently. Unit tests only; the rest ran above.
stage 'release build'
cmake -S . -B build-release -G Ninja -DESCORT_WERROR=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$build_jobs"
stage 'release tests'
run_tests build-release -L '^unit$' || status=1
stage 'waiting for the layers beside'
wait_layers

# The fuzz targets, with cores to spare beside the package, which is mostly
# dpkg and the autopkgtests' waits.
beside fuzz bash scripts/fuzz.sh

# The Debian package, built, installed, played and purged. The unit and
# scenario tests that its build would run have run above: nocheck, unless
# DEB_BUILD_OPTIONS is set.
stage 'package'
package_status=0
DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck} bash tests/install/package_test.sh . ||
  package_status=$?
[ "$package_status" -eq 0 ] || [ "$package_status" -eq 77 ] || status=1
stage 'waiting for the fuzz layer'
wait_layers
stage ''
echo "test.sh: all took $SECONDS s (CPU $stage_cpu s)"

if [ -s "$work/second_try" ]; then
  echo "test.sh: passed only on the second try: $(paste -sd' ' "$work/second_try")"
fi
exit "$status"
