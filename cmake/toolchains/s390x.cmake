# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Debian s390x: big-endian, fused multiply-adds in the instruction set.
set(ESCORT_CROSS_GNU_TYPE s390x-linux-gnu)
set(ESCORT_CROSS_MULTIARCH s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ESCORT_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
