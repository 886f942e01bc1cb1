# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Debian arm64: fused multiply-adds in the instruction set.
set(ESCORT_CROSS_GNU_TYPE aarch64-linux-gnu)
set(ESCORT_CROSS_MULTIARCH aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ESCORT_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
