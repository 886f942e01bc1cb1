#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The same game on other Debian architectures: builds escort-headless and the
# unit and scenario tests with Debian's cross compilers
# (cmake/toolchains/ARCH.cmake), runs those tests under qemu-user, and plays
# the random play soak's first scripts through each build and through the
# native one, comparing every snapshot, exit line and KIROKU.DAT byte for
# byte (tests/arch/compare_runs.py).
#
# usage: cross.sh [--native DIR] [--runs N] [--snap-pauses] [--unit-only | --no-tests] [ARCH...]
#   ARCH           i386, arm64 or s390x (default: all three)
#   --native DIR   the native build that gives the generators and the runner
#                  to compare with (default build/, made when missing)
#   --runs N       how many generated runs to compare (default 100, and
#                  seed 1392, which excess precision on i386 changes)
#   --snap-pauses  compare a snapshot at every pause too
#   --unit-only    of the tests, build and run only the library's unit tests
#   --no-tests     leave the unit and scenario tests out (build and compare)
#
# The target's zlib, libpng and GoogleTest are Debian's packages for it,
# fetched with apt-get download and unpacked into build-cross/root-ARCH: the
# architecture must be known to dpkg (scripts/install-deps.sh dev adds them).
# Builds go to build-cross/ARCH, optimised as Debian builds (-O2), without
# debugging information (quicker to build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

native=build runs=100 snap_pauses=() tests=yes arches=()
while [ $# -gt 0 ]; do
  case $1 in
    --native) native=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --snap-pauses) snap_pauses=(--snap-pauses); shift ;;
    --unit-only) tests=unit; shift ;;
    --no-tests) tests=''; shift ;;
    i386 | arm64 | s390x) arches+=("$1"); shift ;;
    *)
      echo "usage: cross.sh [--native DIR] [--runs N] [--snap-pauses] [--unit-only | --no-tests]" \
        "[ARCH...]" >&2
      exit 2
      ;;
  esac
done
[ "${#arches[@]}" -gt 0 ] || arches=(i386 arm64 s390x)
jobs=$(nproc)
native=$(realpath -m "$native")

if [ ! -x "$native/escort-headless" ] || [ ! -x "$native/escort_make_tables" ]; then
  cmake -S . -B "$native" -G Ninja -DESCORT_BUILD_TESTS=OFF -DESCORT_BUILD_BENCH=OFF \
    -DESCORT_BUILD_SDL=OFF >/dev/null
fi
cmake --build "$native" --target escort-headless escort_make_tables escort_make_catalogue \
  escort_make_icon -j"$jobs"

# The Debian packages of the target's libraries, unpacked once.
target_root() {
  local arch=$1 dir="$root/build-cross/root-$1"
  if [ ! -e "$dir/.unpacked" ]; then
    if ! grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)"; then
      echo "cross.sh: dpkg does not know $arch: run scripts/install-deps.sh dev" >&2
      return 1
    fi
    rm -rf "$dir" "$dir.debs"
    mkdir -p "$dir.debs"
    (cd "$dir.debs" && apt-get download -q zlib1g-dev:"$arch" libpng-dev:"$arch" \
      libgtest-dev:"$arch" 2>&1) | { grep -v "^W: Download is performed unsandboxed" || true; } >&2 ||
      return 1
    local deb
    for deb in "$dir.debs"/*.deb; do
      dpkg-deb -x "$deb" "$dir"
    done
    [ -e "$dir/usr/include/png.h" ] || { echo "cross.sh: no libpng for $arch" >&2; return 1; }
    rm -rf "$dir.debs"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# A run whose pictures x87's excess precision changes (a hedgehog ring a
# metre west): compared beside the first ones.
x87_seed=1392
declare -A qemu=([i386]=qemu-i386 [arm64]=qemu-aarch64 [s390x]=qemu-s390x)
status=0
for arch in "${arches[@]}"; do
  echo "cross.sh: $arch"
  dir=$root/build-cross/$arch
  libraries=$(target_root "$arch")
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$arch.cmake" \
    -DESCORT_CROSS_ROOT="$libraries" -DESCORT_NATIVE_TOOLS="$native" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O2 \
    -DESCORT_WERROR=ON -DESCORT_BUILD_SDL=OFF -DESCORT_BUILD_BENCH=OFF \
    -DESCORT_BUILD_SYSTEM_TESTS=OFF -DESCORT_BUILD_TESTS="$([ -n "$tests" ] && echo ON || echo OFF)" \
    >/dev/null
  if [ "$tests" = unit ]; then
    cmake --build "$dir" -j"$jobs" --target escort-headless escort_unit_tests
    "${qemu[$arch]}" "$dir/tests/escort_unit_tests" --gtest_brief=1 || status=1
  else
    cmake --build "$dir" -j"$jobs"
  fi
  if [ "$tests" = yes ]; then
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" -L '^(unit|scenario)$') ||
      status=1
  fi
  python3 tests/arch/compare_runs.py --reference "$native/escort-headless" \
    --candidate "$dir/escort-headless" --emulator "${qemu[$arch]}" --seeds "1-$runs,$x87_seed" \
    --jobs "$jobs" "${snap_pauses[@]}" || status=1
  if [ "$tests" != yes ]; then
    # The golden battles still, which the scenario layer would have played.
    python3 tests/golden/golden.py check --headless "$dir/escort-headless" \
      --emulator "${qemu[$arch]}" || status=1
  fi
done
exit "$status"
