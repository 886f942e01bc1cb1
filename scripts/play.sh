#!/bin/bash
# Installs what is missing, builds escort and starts it in the current
# directory, where it keeps its results in KIROKU.DAT. The game stops with
# error 53 when that file is missing, so an empty one is made on first play.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" -j"$(nproc)"

[ -e KIROKU.DAT ] || : >KIROKU.DAT
exec "$root/build/escort"
