#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The Debian package cross-built as a porter or a buildd for another
# architecture builds it: dpkg-buildpackage -a ARCH -Pcross,nocheck on a copy
# of the working tree, with the architecture's libraries installed by
# multiarch (scripts/install-deps.sh dev installs arm64's). Then the package
# must be for ARCH, its programs ARCH's, and its escort-headless, run under
# qemu-user with those libraries, must play the first generated runs exactly
# as the native runner does: the first 100 and the one x87 floats change
# (tests/arch/compare_runs.py).
#
# usage: cross_package_test.sh SOURCE-DIR NATIVE-HEADLESS [ARCH] (default arm64)
# Skipped (status 77) where dpkg does not know ARCH.
set -euo pipefail

source_dir=$(realpath "$1")
native_headless=$(realpath "$2")
# shellcheck source=package_build.sh
source "$source_dir/tests/install/package_build.sh"
arch=${3:-arm64}
declare -A machine=([arm64]=AArch64 [s390x]='IBM S/390' [i386]='Intel 80386')
declare -A qemu=([arm64]=qemu-aarch64 [s390x]=qemu-s390x [i386]=qemu-i386)
[ -n "${machine[$arch]-}" ] || { echo "cross_package_test: no architecture $arch" >&2; exit 2; }
if ! grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)"; then
  echo "skipped: dpkg does not know $arch (scripts/install-deps.sh dev adds it)"
  exit 77
fi

work=$(mktemp -d)
fail() {
  echo "cross package test ($arch): $*; logs kept in $work" >&2
  exit 1
}

tree="$work/src/escort"
copy_tree "$source_dir" "$tree" || fail "could not copy the working tree"

version=$(package_version "$tree")
deb="$work/src/escort_${version}_$arch.deb"
build_package "$tree" "$work/build.log" -a "$arch" -Pcross,nocheck -b ||
  fail "dpkg-buildpackage failed: $(tail -n 40 "$work/build.log")"
[ -s "$deb" ] || fail "no $deb: $(ls "$work/src")"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
  fail "the package is for $(dpkg-deb -f "$deb" Architecture)"

dpkg-deb -x "$deb" "$work/root"
for program in escort escort-headless; do
  file="$work/root/usr/games/$program"
  [ -x "$file" ] || fail "no /usr/games/$program in the package"
  readelf -h "$file" | grep -q "Machine: *${machine[$arch]}" ||
    fail "$program is not for $arch: $(readelf -h "$file" | grep Machine)"
done

# The architecture's libraries are installed by multiarch: the emulator
# finds its loader and them from /.
headless="$work/root/usr/games/escort-headless"
said=$("${qemu[$arch]}" -L / "$headless" --version) || fail "--version under ${qemu[$arch]} failed"
[ "$said" = "escort-headless ${version%-*}" ] || fail "--version says \"$said\""
python3 "$source_dir/tests/arch/compare_runs.py" --reference "$native_headless" \
  --candidate "$headless" --emulator "${qemu[$arch]} -L /" --seeds 1-100,1392 ||
  fail "the packaged runner plays differently"
echo "cross package test: escort_${version}_$arch.deb built; its runner plays as the native one"
rm -rf "$work"
