#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds escort and starts it. It keeps your
# results in your own folder (~/.local/share/escort); its arguments go to
# the game (--here plays in the current directory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" play
# The tests need more than playing does: a fresh build/ leaves them out
# (scripts/test.sh turns them on).
tests=()
[ -e "$root/build/CMakeCache.txt" ] || tests=(-DESCORT_BUILD_TESTS=OFF)
cmake -S "$root" -B "$root/build" -G Ninja "${tests[@]}"
cmake --build "$root/build" -j"$(nproc)"

exec "$root/build/escort" "$@"
