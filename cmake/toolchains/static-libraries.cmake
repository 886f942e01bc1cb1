# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# Included after project() (CMAKE_PROJECT_INCLUDE), once the platform's
# defaults are set: the cross builds link the target's static libraries only.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
