#!/bin/bash
# Installs what is missing, builds escort and starts it. It keeps your
# results in your own folder (~/.local/share/escort); its arguments go to
# the game (--here plays in the current directory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" -j"$(nproc)"

exec "$root/build/escort" "$@"
