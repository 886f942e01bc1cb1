#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in build-fuzz/ and runs them side by
# side, each for a bounded time (FUZZ_SECONDS, default 45) over its seed
# corpus in fuzz/corpus/<target>/. New inputs go to a scratch corpus, never
# into the repository. A crash, a sanitizer report, a leak or a timeout fails
# the run; the input that did it is kept in build-fuzz/artifacts/ and can be
# replayed with: build-fuzz/fuzz/fuzz_<target> build-fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-45}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DESCORT_FUZZ=ON -DESCORT_WERROR=ON \
  -DESCORT_BUILD_TESTS=OFF -DESCORT_BUILD_SDL=OFF -DESCORT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

mkdir -p "$build/artifacts"
# The targets run side by side, each in one process: a machine with fewer
# cores than targets gives each less of one, for the same time.
pids=()
targets=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  scratch="$build/corpus/$target"
  mkdir -p "$scratch"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$scratch" "$corpus" \
    >"$build/fuzz_$target.log" 2>&1 &
  pids+=($!)
  targets+=("$target")
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/fuzz_$target.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ok, $runs runs in ${seconds}s"
  else
    echo "fuzz $target: FAILED (log: $log)" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit "$status"
