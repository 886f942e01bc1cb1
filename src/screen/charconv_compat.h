// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// std::to_chars for float and std::from_chars for double, with the same
// results, for standard libraries that have only their integer forms (the
// browser build's). Where the standard library has them, it is used.
#pragma once

#include <charconv>
#include <system_error>

namespace escort {

// As std::to_chars(first, last, v, fmt) for chars_format::fixed and
// chars_format::general: the shortest text that reads back as v.
std::to_chars_result float_to_chars(char* first, char* last, float v, std::chars_format fmt);

// As std::from_chars(first, last, v) for a plain decimal number: optional
// minus, digits with an optional point, an optional exponent. A value too
// large, or too small to be anything but zero, is result_out_of_range and
// leaves v as it was.
std::from_chars_result double_from_chars(const char* first, const char* last, double& v);

}  // namespace escort
