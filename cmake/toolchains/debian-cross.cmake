# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Cross building with Debian 12's cross compilers (g++-<gnu-type>), for the
# architecture file that includes this one (i386.cmake, arm64.cmake,
# s390x.cmake); the programs and tests run under qemu-user.
#
# The target's libraries (zlib, libpng, GoogleTest) are Debian's packages for
# that architecture: unpacked into ESCORT_CROSS_ROOT (scripts/cross.sh does
# it), or, with ESCORT_CROSS_ROOT empty, installed by multiarch
# (dpkg --add-architecture). Everything links statically, so the emulator
# needs no library path. The generators run on the build machine: give
# ESCORT_NATIVE_TOOLS a native build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${ESCORT_CROSS_GNU_TYPE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ESCORT_CROSS_MULTIARCH})

set(ESCORT_CROSS_ROOT "" CACHE PATH "Debian packages of the target architecture, unpacked")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ESCORT_CROSS_ROOT)
if(ESCORT_CROSS_ROOT)
  set(CMAKE_FIND_ROOT_PATH ${ESCORT_CROSS_ROOT})
else()
  set(CMAKE_FIND_ROOT_PATH /)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/static-libraries.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(ESCORT_CROSS_EMULATOR ${ESCORT_CROSS_QEMU} DOC "qemu-user for the target")
if(NOT ESCORT_CROSS_EMULATOR)
  message(FATAL_ERROR "${ESCORT_CROSS_QEMU} was not found: install the Debian package qemu-user.")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${ESCORT_CROSS_EMULATOR})
