#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Mutation testing, run by hand (never in CI: the whole core takes hours).
#
#   scripts/mutants.sh                 the usual sample of the C++ core, then the page
#   scripts/mutants.sh cpp [FILES...]  the C++ half only, over FILES (default: the sample)
#   scripts/mutants.sh page [FILES...] the page half only, over FILES (default: every module)
#
# The C++ half (scripts/mutants.py) changes one operator, comparison,
# constant or text of the game's core at a time, builds build-mutants/
# incrementally, runs the unit and scenario tests (the golden battles among
# them) and puts the file back. Its report is build-mutants/mutants.md.
# Survivors found to be equivalent are listed with the reason in
# scripts/mutants-equivalent.txt; the report shows them apart.
#
# The page half runs StrykerJS over the page's JavaScript modules
# (src/platform/web/page/) with their Node unit tests (tests/page/*_test.mjs),
# against the page_contract.js of a built site (ESCORT_SITE, else build-web/site).
# Stryker is installed by npm into build-mutants/stryker/, which git ignores;
# its report goes to build-mutants/stryker/reports/. Survivors found to be
# equivalent, or reached only by the browser tests, are listed with the
# reason in scripts/mutants-page-equivalent.txt; mutants-page.md shows them apart.
#
# Environment: MUTANTS_MAX (mutants drawn per file, default 40),
# MUTANTS_MINUTES (stop starting C++ mutants after this long, default 60),
# MUTANTS_JOBS (default 8), MUTANTS_SEED (default 1), MUTANTS_AGAIN (a report:
# run only the mutants it lists as survived, to see a strengthened test kill them).
#
# The mutants are written into this tree's own files, one at a time: do not
# edit the tree while it runs. Ctrl-C puts the file in hand back.
set -euo pipefail
cd "$(dirname "$0")/.."

build="build-mutants"
jobs=${MUTANTS_JOBS:-8}
max=${MUTANTS_MAX:-40}
minutes=${MUTANTS_MINUTES:-60}
seed=${MUTANTS_SEED:-1}

# The numeric rules, the sonar, the weapons, the torpedoes, the results line
# and the English texts: where a slip changes a battle or what it stores.
sample=(
  src/game/battle.cpp
  src/display/battle_display.cpp
  src/player/depth_charges.cpp
  src/player/hedgehog.cpp
  src/uboat/torpedoes.cpp
  src/uboat/torpedo_outcome.cpp
  src/records/results_file.cpp
  src/shell/turn_loop.cpp
  po/en.po
)

cpp_half() {
  local files=("$@")
  [ ${#files[@]} -gt 0 ] || files=("${sample[@]}")
  if [ -n "$(git status --porcelain -- "${files[@]}" 2>/dev/null)" ]; then
    echo "mutants.sh: ${files[*]} has uncommitted changes; commit or stash them first" >&2
    exit 2
  fi
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCORT_BUILD_TESTS=ON \
    -DESCORT_BUILD_SYSTEM_TESTS=OFF -DESCORT_BUILD_SDL=OFF -DESCORT_BUILD_BENCH=OFF >/dev/null
  python3 scripts/mutants.py --build "$build" --report "$build/mutants.md" --jobs "$jobs" \
    --max-per-file "$max" --seed "$seed" --minutes "$minutes" \
    ${MUTANTS_AGAIN:+--again "$MUTANTS_AGAIN"} "${files[@]}"
  git diff --quiet -- "${files[@]}" || {
    echo "mutants.sh: a file was left changed" >&2
    exit 1
  }
}

page_half() {
  local modules=src/platform/web/page
  local mutate=("$@")
  [ ${#mutate[@]} -gt 0 ] || mutate=("$modules/*.js")
  # The page's Node unit tests load the modules from a folder named by
  # ESCORT_SITE, with the page_contract.js the web build writes beside them.
  local site=${ESCORT_SITE:-build-web/site}
  mapfile -t node_tests < <(find tests/page -name '*_test.mjs' 2>/dev/null | sort)
  if [ ! -d "$modules" ] || [ ${#node_tests[@]} -eq 0 ]; then
    echo "mutants.sh: the page's modules have no Node unit tests in this tree"
    echo "mutants.sh: (looked for tests/page/*_test.mjs); the page half has nothing to run"
    return 0
  fi
  if [ ! -f "$site/page_contract.js" ]; then
    echo "mutants.sh: no $site/page_contract.js: build the page first (scripts/web.sh --no-serve)" >&2
    echo "mutants.sh: or name its site folder with ESCORT_SITE" >&2
    return 1
  fi
  local dir=$build/stryker
  mkdir -p "$dir"
  if [ ! -x "$dir/node_modules/.bin/stryker" ]; then
    echo "mutants.sh: installing StrykerJS into $dir"
    (cd "$dir" && npm install --no-save --no-audit --no-fund --no-package-lock \
      @stryker-mutator/core >/dev/null)
  fi
  cp "$site/page_contract.js" "$dir/page_contract.js"
  # Only the modules and the tests go into Stryker's sandbox copy; the tests
  # there load the mutated modules, the generated contract copied in beside.
  python3 - "$dir" "$modules" "${#mutate[@]}" "${mutate[@]}" "${node_tests[@]}" <<'PY'
import json, os, sys
out, modules, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
mutate, tests = sys.argv[4:4 + count], sys.argv[4 + count:]
contract = os.path.join(os.path.abspath(out), "page_contract.js")
config = {
    "testRunner": "command",
    "commandRunner": {"command": "cp " + contract + " " + modules + "/ && ESCORT_SITE=" + modules
                      + " node --test " + " ".join(tests)},
    "mutate": mutate,
    "ignorePatterns": ["/*", "!/src", "/src/*", "!/src/platform", "/src/platform/*",
                       "!/src/platform/web", "/src/platform/web/*", "!/" + modules,
                       "!/tests", "/tests/*", "!/tests/page"],
    "tempDirName": os.path.join(out, "tmp"),
    "reporters": ["clear-text", "html", "json"],
    "htmlReporter": {"fileName": os.path.join(out, "reports", "mutation.html")},
    "jsonReporter": {"fileName": os.path.join(out, "reports", "mutation.json")},
    "concurrency": int(os.environ.get("MUTANTS_JOBS", "8")),
    "timeoutMS": 60000,
}
with open(os.path.join(out, "stryker.config.json"), "w") as f:
    json.dump(config, f, indent=2)
PY
  "$dir/node_modules/.bin/stryker" run "$dir/stryker.config.json"
  python3 scripts/mutants_page.py "$dir/reports/mutation.json" --out "$dir/reports/mutants-page.md"
  echo "mutants.sh: the page's report is $dir/reports/mutants-page.md (Stryker's own: $dir/reports/mutation.html)"
}

case "${1:-all}" in
  cpp)
    shift
    cpp_half "$@"
    ;;
  page)
    shift
    page_half "$@"
    ;;
  all)
    cpp_half
    page_half
    ;;
  *)
    sed -n '2,8p' "$0" >&2
    exit 2
    ;;
esac
