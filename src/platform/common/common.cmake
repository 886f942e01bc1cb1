# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The code every host's program shares, listed once for the native build
# (platform.cmake) and the browser's (web/web.cmake): key scripts, recording
# and replaying, the kept run and its resume, the command line, the text of the grid's rows. The native
# hosts add the PNG writer and the player's folders; the page has neither
# (its canvas saves pictures, IndexedDB keeps its results).
set(ESCORT_PLATFORM_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ESCORT_PLATFORM_COMMON_SOURCES
  ${ESCORT_PLATFORM_COMMON_DIR}/key_script.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/recording_host.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/replay_host.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/resume_host.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/kept_run.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/command_line.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/text_rows.cpp)
set(ESCORT_PLATFORM_NATIVE_SOURCES
  ${ESCORT_PLATFORM_COMMON_DIR}/png_writer.cpp
  ${ESCORT_PLATFORM_COMMON_DIR}/player_folders.cpp)
