#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""How play_set_test.py reads dpkg-query -S: each file's packages, a
diverted file's among them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_set_test import parse_owners  # noqa: E402


class ParseOwners(unittest.TestCase):
    CASES = [
        ("one package",
         "libpng-dev:amd64: /usr/include/png.h\n",
         {"/usr/include/png.h": ["libpng-dev"]}),
        # binutils-multiarch diverts the single-target ar and puts its own in
        # its place: the play set's binutils brings the file all the same.
        ("a diverted file",
         "diversion by binutils-multiarch from: /usr/bin/x86_64-linux-gnu-ar\n"
         "diversion by binutils-multiarch to: /usr/bin/x86_64-linux-gnu-ar.single\n"
         "binutils-multiarch, binutils-x86-64-linux-gnu: /usr/bin/x86_64-linux-gnu-ar\n",
         {"/usr/bin/x86_64-linux-gnu-ar": ["binutils-multiarch", "binutils-x86-64-linux-gnu"]}),
        ("a shared directory and a second file",
         "libc6:amd64, libc6-dev:amd64: /usr/lib/x86_64-linux-gnu\n"
         "zlib1g-dev:amd64: /usr/include/zlib.h\n",
         {"/usr/lib/x86_64-linux-gnu": ["libc6", "libc6-dev"], "/usr/include/zlib.h": ["zlib1g-dev"]}),
        ("nothing found", "", {}),
    ]

    def test_cases(self):
        for name, found, want in self.CASES:
            with self.subTest(name):
                self.assertEqual(parse_owners(found), want)


if __name__ == "__main__":
    unittest.main()
