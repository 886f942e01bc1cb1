# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the package tests share, sourced by package_test.sh and
# cross_package_test.sh: the working tree copied as it is, and the package
# built from the copy. Each function returns a status; the caller says what
# failed.

# copy_tree SOURCE-DIR TREE: the working tree, tracked and new files alike,
# without the builds (what .gitignore leaves out), into TREE.
copy_tree() {
  mkdir -p "$2" &&
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
      done | tar --null -T - -cf -) | tar -xf - -C "$2"
}

# package_version TREE: the version debian/changelog gives the package.
package_version() {
  dpkg-parsechangelog -l "$1/debian/changelog" -S Version
}

# build_package TREE LOG [OPTION...]: dpkg-buildpackage -us -uc OPTION... in
# TREE, everything it says in LOG. DEB_BUILD_OPTIONS=parallel=N is its own;
# without that, every core.
build_package() {
  local tree=$1 log=$2 jobs=()
  shift 2
  [[ " ${DEB_BUILD_OPTIONS:-} " =~ \ parallel=[0-9]+\  ]] || jobs=(-j"$(nproc)")
  (cd "$tree" && dpkg-buildpackage -us -uc "${jobs[@]}" "$@") >"$log" 2>&1
}
