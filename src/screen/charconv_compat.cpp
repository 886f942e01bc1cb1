// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "screen/charconv_compat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace escort {

namespace {

// The digits and the exponent of a number in printf's %e form.
void split_e(const char* text, std::string& digits, int& exponent) {
  const char* e = std::strchr(text, 'e');
  digits.clear();
  for (const char* p = text; p < e; ++p)
    if (*p != '.') digits += *p;
  exponent = std::atoi(e + 1);
}

// Texts here are built by appending, which GCC 12 at -O3 does not take for
// overlapping copies.

bool reads_back(const std::string& digits, int exponent, float a) {
  std::string text;
  text.append(digits, 0, 1).append(".").append(digits, 1).append("e");
  text.append(std::to_string(exponent));
  return std::strtof(text.c_str(), nullptr) == a;
}

// The shortest decimal digits (no trailing zeros) and the exponent of the
// first of them that read back as a, which is finite and above zero. Of the
// p-digit numbers the rounded one is the nearest; only at a power of two,
// where the gap below is half the gap above, can it miss while the one
// above it reads back.
void shortest_digits(float a, std::string& digits, int& exponent) {
  char buf[32];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(a));
    split_e(buf, digits, exponent);
    if (reads_back(digits, exponent, a)) break;
    const std::string up = std::to_string(std::stoll(digits) + 1);
    if (up.size() == digits.size() && reads_back(up, exponent, a)) {
      digits = up;
      break;
    }
  }
  // Nine digits always read back.
  digits.erase(digits.find_last_not_of('0') + 1);
}

std::to_chars_result put(char* first, char* last, std::string_view text) {
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

}  // namespace

std::to_chars_result float_to_chars(char* first, char* last, float v, std::chars_format fmt) {
  if (std::isnan(v)) return put(first, last, std::signbit(v) ? "-nan" : "nan");
  if (std::isinf(v)) return put(first, last, v < 0 ? "-inf" : "inf");
  if (v == 0) return put(first, last, std::signbit(v) ? "-0" : "0");
  if (fmt == std::chars_format::fixed && v == std::trunc(v)) {
    // A whole value in fixed form is written out exactly.
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return put(first, last, std::string_view(buf, static_cast<std::size_t>(n)));
  }
  std::string d;
  int x = 0;
  shortest_digits(std::fabs(v), d, x);
  std::string text;
  if (v < 0) text.append("-");
  // General is fixed from 1e-4 up to below 1e6, as the library does it.
  if (fmt == std::chars_format::fixed || (x >= -4 && x < 6)) {
    if (x < 0) {
      text.append("0.").append(static_cast<std::size_t>(-x - 1), '0').append(d);
    } else {
      const std::size_t whole = static_cast<std::size_t>(x) + 1;
      if (d.size() <= whole) {
        text.append(d).append(whole - d.size(), '0');
      } else {
        text.append(d, 0, whole).append(".").append(d, whole);
      }
    }
  } else {
    text.append(d, 0, 1);
    if (d.size() > 1) text.append(".").append(d, 1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    text.append(e);
  }
  return put(first, last, text);
}

std::from_chars_result double_from_chars(const char* first, const char* last, double& v) {
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double r = std::strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (r == 0 || std::isinf(r))) return {stop, std::errc::result_out_of_range};
  v = r;
  return {stop, std::errc()};
}

}  // namespace escort
