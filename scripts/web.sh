#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the browser version of escort into
# build-web/site/ (the page, the game, its icons and its service worker: a
# folder any static web host can serve as it is) and serves it on
# http://127.0.0.1:8000/.
#
# usage: web.sh [--no-serve] [--native-build DIR] [-DNAME=VALUE ...]
#   --no-serve          only build
#   --native-build DIR  take the generators (and, for the browser tests,
#                       escort-headless) from this native build (default:
#                       build the generators in build-web/native/)
#   -DNAME=VALUE        passed on to the browser build's cmake (its tests
#                       need -DESCORT_BUILD_TESTS=ON and install-deps.sh dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

serve=yes
native=''
settings=()
while [ $# -gt 0 ]; do
  case $1 in
    --no-serve) serve='' ;;
    -D?*) settings+=("$1") ;;
    --native-build)
      [ $# -ge 2 ] || { echo "web.sh: --native-build needs a directory" >&2; exit 2; }
      native=$(cd "$2" && pwd)
      shift
      ;;
    *)
      echo "usage: web.sh [--no-serve] [--native-build DIR] [-DNAME=VALUE ...]" >&2
      exit 2
      ;;
  esac
  shift
done

bash "$root/scripts/install-deps.sh" web
jobs=$(nproc)
web="$root/build-web"

# The glyph tables, the English catalogue and the icons come from generators
# that run here, on the build machine (with its zlib, iconv and libpng).
if [ -z "$native" ]; then
  native="$web/native"
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCORT_BUILD_TESTS=OFF \
    -DESCORT_BUILD_BENCH=OFF -DESCORT_BUILD_SDL=OFF >/dev/null
fi
cmake --build "$native" --target escort_make_tables escort_make_catalogue escort_make_icon -j"$jobs"

[ -x "$native/escort-headless" ] && settings+=("-DESCORT_HEADLESS=$native/escort-headless")
# The toolchain file itself: emcmake hands Node an option that Node 20 refuses.
cmake -S "$root" -B "$web" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DESCORT_NATIVE_TOOLS="$native" -DESCORT_BUILD_TESTS=OFF \
  "${settings[@]}" >/dev/null
cmake --build "$web" -j"$jobs"

echo "web.sh: the page is in $web/site/"
if [ -n "$serve" ]; then
  echo "web.sh: play on http://127.0.0.1:8000/ (Ctrl+C stops the server)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$web/site"
fi
