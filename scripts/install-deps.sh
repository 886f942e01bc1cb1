#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Installs the Debian packages of one set, those missing only; uses sudo when
# not root.
#
# usage: install-deps.sh [--list] [play|web|dev]
#   play    building the game and playing it in its window (scripts/play.sh)
#   web     building the browser version and serving it (scripts/web.sh)
#   dev     everything: every test, the Debian package's build and checks,
#           the benchmarks (scripts/test.sh, .ci/run); the default
#   --list  only print the set's packages, one a line
set -euo pipefail

# The game's build: the compiler, CMake and Ninja, msgfmt for the English
# catalogue, the fonts its glyph tables are made from, zlib and libpng.
build=(build-essential cmake ninja-build gettext xfonts-shinonome zlib1g-dev libpng-dev)
play=("${build[@]}" libsdl2-dev libx11-dev)
# Emscripten brings Node, clang and Python (the page is served with it).
web=("${build[@]}" emscripten nodejs python3)
dev=("${play[@]}" emscripten nodejs python3
  pkg-config clang libclang-rt-14-dev clang-tidy-14
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick desktop-file-utils
  debhelper dpkg-dev lintian appstream autopkgtest reuse
  googletest chromium-headless-shell python3-websocket webkit2gtk-driver firefox-esr
  g++-i686-linux-gnu g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user
  zlib1g-dev:arm64 libpng-dev:arm64 libsdl2-dev:arm64 libx11-dev:arm64
)
# The other Debian architectures the dev set builds for (scripts/cross.sh
# takes their libraries with apt-get download; the package is cross-built
# for arm64 with the libraries above).
dev_architectures=(i386 arm64 s390x)

list=''
if [ "${1-}" = --list ]; then
  list=yes
  shift
fi
architectures=()
case ${1-dev} in
  play) packages=("${play[@]}") ;;
  web) packages=("${web[@]}") ;;
  dev) packages=("${dev[@]}") architectures=("${dev_architectures[@]}") ;;
  *)
    echo "usage: install-deps.sh [--list] [play|web|dev]" >&2
    exit 2
    ;;
esac
if [ -n "$list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

no_root() {
  echo "install-deps: run as root (or install sudo) to install: ${missing[*]:-architectures ${architectures[*]}}" >&2
  exit 1
}
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(no_root)
  command -v sudo >/dev/null && as_root=(sudo)
fi
missing=()
new_architecture=''
for architecture in "${architectures[@]}"; do
  if ! grep -qx "$architecture" <<<"$(dpkg --print-foreign-architectures)"; then
    "${as_root[@]}" dpkg --add-architecture "$architecture"
    new_architecture=yes
  fi
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -eq 0 ] && [ -z "$new_architecture" ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
