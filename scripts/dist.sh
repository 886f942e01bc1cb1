#!/bin/bash
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Makes the upstream tarball ../escort_VERSION.orig.tar.xz beside the clone
# from a commit (HEAD unless one is named), for `dpkg-buildpackage -S`.
# The same commit always gives the same bytes: git archive stamps every file
# with the commit's time and sorts them, and xz runs on one thread with
# fixed settings. debian/ is left out; the Debian package brings its own.
#
# usage: bash scripts/dist.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse --verify --quiet "${1:-HEAD}^{commit}") || {
  echo "dist: ${1:-HEAD} is not a commit" >&2
  exit 2
}
version=$(git show "$commit:CMakeLists.txt" |
  sed -n 's/^project(escort .*VERSION \([0-9][0-9.]*\)).*/\1/p')
[ -n "$version" ] || {
  echo "dist: no version in project() of CMakeLists.txt at $commit" >&2
  exit 1
}

out="../escort_$version.orig.tar.xz"
tmp=$(mktemp "../.escort_$version.orig.XXXXXX")
trap 'rm -f "$tmp"' EXIT
git -c tar.umask=0022 archive --format=tar --prefix="escort-$version/" "$commit" -- . ':(exclude)debian' |
  xz -T1 -6 --check=crc64 -c >"$tmp"
chmod 644 "$tmp"
mv -f "$tmp" "$out"
trap - EXIT
echo "dist: $(realpath "$out") from $(git rev-parse --short "$commit")"
sha256sum "$out"
