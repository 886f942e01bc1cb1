# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The native hosts and the code they share. Included by the top
# CMakeLists.txt after escort_core; the browser's host has web/web.cmake.
set(ESCORT_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})

# What every host's program shares (common/common.cmake), with the PNG
# writer and the player's folders.
include(${ESCORT_PLATFORM_DIR}/common/common.cmake)
add_library(escort_platform_common STATIC ${ESCORT_PLATFORM_COMMON_SOURCES}
  ${ESCORT_PLATFORM_NATIVE_SOURCES})
target_link_libraries(escort_platform_common PUBLIC escort_core PNG::PNG)
# "platform/common/version.h" for the programs.
set(ESCORT_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
configure_file(${ESCORT_PLATFORM_DIR}/common/version.h.in
  ${ESCORT_VERSION_DIR}/platform/common/version.h @ONLY)
target_include_directories(escort_platform_common PUBLIC ${ESCORT_VERSION_DIR})
target_compile_options(escort_platform_common PRIVATE ${ESCORT_WARNINGS})

# The headless runner's host and snapshots (also used by the tests).
add_library(escort_headless_host STATIC ${ESCORT_PLATFORM_DIR}/headless/headless_host.cpp
  ${ESCORT_PLATFORM_DIR}/headless/snapshot.cpp)
target_link_libraries(escort_headless_host PUBLIC escort_platform_common)
target_compile_options(escort_headless_host PRIVATE ${ESCORT_WARNINGS})

add_executable(escort-headless ${ESCORT_PLATFORM_DIR}/headless/headless_main.cpp)
target_link_libraries(escort-headless PRIVATE escort_headless_host)
target_compile_options(escort-headless PRIVATE ${ESCORT_WARNINGS})

if(ESCORT_BUILD_SDL)
  find_package(SDL2 REQUIRED)
  add_executable(escort ${ESCORT_PLATFORM_DIR}/sdl/sdl_main.cpp
    ${ESCORT_PLATFORM_DIR}/sdl/sdl_host.cpp ${ESCORT_PLATFORM_DIR}/sdl/screenshot.cpp
    ${ESCORT_PLATFORM_DIR}/sdl/window_size.cpp ${ESCORT_PLATFORM_DIR}/sdl/window_loss.cpp
    ${ESCORT_PLATFORM_DIR}/sdl/ending_signals.cpp)
  target_link_libraries(escort PRIVATE escort_platform_common SDL2::SDL2)
  target_compile_options(escort PRIVATE ${ESCORT_WARNINGS})
  # Under X, SDL takes a full-screen request for granted even where no window
  # manager carries it out; the X server is asked for the window's real size.
  find_package(X11)
  if(X11_FOUND)
    target_link_libraries(escort PRIVATE X11::X11)
    target_compile_definitions(escort PRIVATE ESCORT_HAVE_X11=1)
  endif()
endif()
