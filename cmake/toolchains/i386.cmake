# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Debian i386: the i686 baseline, floats in x87 registers.
set(ESCORT_CROSS_GNU_TYPE i686-linux-gnu)
set(ESCORT_CROSS_MULTIARCH i386-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ESCORT_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
