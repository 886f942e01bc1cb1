# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Writes the build's identity into escort.js after the link: the SHA-256 of
# escort.wasm in place of the placeholder that page_build_id (web_main.cpp)
# returns. cmake -DWASM=... -DJS=... -P
file(SHA256 ${WASM} id)
file(READ ${JS} script)
string(FIND "${script}" "@ESCORT_BUILD_ID@" at)
if(at LESS 0)
  message(FATAL_ERROR "${JS} has no place for the build's identity")
endif()
string(REPLACE "@ESCORT_BUILD_ID@" "${id}" script "${script}")
file(WRITE ${JS} "${script}")
