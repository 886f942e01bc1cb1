# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Runs at install time: writes escort.desktop for the prefix being installed
# to, naming the game by its full path, and installs it.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${ESCORT_INSTALL_BINDIR}")
  set(bindir "${ESCORT_INSTALL_BINDIR}")
else()
  set(bindir "${prefix}/${ESCORT_INSTALL_BINDIR}")
endif()
if(IS_ABSOLUTE "${ESCORT_INSTALL_DATADIR}")
  set(datadir "${ESCORT_INSTALL_DATADIR}")
else()
  set(datadir "${prefix}/${ESCORT_INSTALL_DATADIR}")
endif()
if(bindir MATCHES "[\n\r\t]")
  message(FATAL_ERROR "escort: the install directory ${bindir} holds a line end or a tab")
endif()

# For the desktop entry's Exec: in double quotes with \ " ` $ escaped, then
# every backslash doubled once more as the entry's strings are read, and %
# doubled as it starts a field code.
function(desktop_exec path out)
  string(REPLACE "\\" "\\\\" q "${path}")
  string(REPLACE "\"" "\\\"" q "${q}")
  string(REPLACE "`" "\\`" q "${q}")
  string(REPLACE "$" "\\$" q "${q}")
  string(REPLACE "\\" "\\\\" q "${q}")
  string(REPLACE "%" "%%" q "${q}")
  set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()
desktop_exec("${bindir}/escort" ESCORT_DESKTOP_EXEC)
# TryExec is a plain string, not a command line.
string(REPLACE "\\" "\\\\" ESCORT_DESKTOP_TRYEXEC "${bindir}/escort")

set(out "${ESCORT_PACKAGING_BINARY}/install")
configure_file("${ESCORT_PACKAGING_SOURCE}/escort.desktop.in" "${out}/escort.desktop" @ONLY)
file(INSTALL "${out}/escort.desktop" DESTINATION "${datadir}/applications")
