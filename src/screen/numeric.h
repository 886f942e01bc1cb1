// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// The game's number rules, in one place.
//
// - Arithmetic is single precision (`float`) unless a field is typed otherwise.
// - INT is the floor.
// - Storing into an integer field, or using a value as an index or a text
//   position, rounds to the nearest integer with ties to even.
// - Formatted output rounds halves away from zero.
//
// A conversion that cannot be made is one of the numbered fatal errors, raised
// as an exception, never undefined behaviour.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "screen/errors.h"

namespace escort {

// Degrees to radians, as the game has always used it (a hair below pi/180).
inline constexpr float kDegree = 0.01745328f;

// INT: the next lower whole number.
inline float INT(float x) { return std::floor(x); }

// SGN: -1, 0 or 1.
inline float SGN(float x) { return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f); }

// Nearest integer, ties to even, in double so that no float value is lost.
// Zero comes out as +0 and an infinity as NaN, as x - remainder(x, 1) has it;
// nearbyint is the same rounding without remainder's slow library call.
inline double round_half_even(double x) {
  if (!std::isfinite(x)) return x - x;
  return std::nearbyint(x) + 0.0;
}

// Halves away from zero: the rule of formatted output.
inline double round_half_away(double x) { return std::round(x); }

// A value stored into a 16-bit integer (a row, a column, an index of the
// screen layer): error 6 outside -32768..32767.
inline std::int16_t to_int16(double x) {
  double r = round_half_even(x);
  if (!(r >= -32768.0 && r <= 32767.0)) throw FatalError{6};
  return static_cast<std::int16_t>(r);
}

// A value stored into a 32-bit integer field: error 6 when it cannot be held.
inline std::int32_t to_int32(double x) {
  double r = round_half_even(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw FatalError{6};
  return static_cast<std::int32_t>(r);
}

// A value used as a table index: rounded half to even, error 9 outside 0..hi.
inline std::size_t to_index(double x, std::size_t hi) {
  double r = round_half_even(x);
  if (!(r >= 0.0 && r <= static_cast<double>(hi))) throw FatalError{9};
  return static_cast<std::size_t>(r);
}

// A table with indices 0..Hi whose accessor checks the index.
template <class T, std::size_t Hi>
class Table {
 public:
  T& operator()(double i) { return v_[to_index(i, Hi)]; }
  const T& operator()(double i) const { return v_[to_index(i, Hi)]; }
  static constexpr std::size_t upper_bound() { return Hi; }
  // Every cell, index 0 first (a saved state).
  std::span<T> cells() { return v_; }
  std::span<const T> cells() const { return v_; }

 private:
  std::array<T, Hi + 1> v_{};
};

// A two-dimensional table with indices (0..Hi1, 0..Hi2).
template <class T, std::size_t Hi1, std::size_t Hi2>
class Table2 {
 public:
  T& operator()(double i, double j) { return v_[to_index(i, Hi1)][to_index(j, Hi2)]; }
  const T& operator()(double i, double j) const { return v_[to_index(i, Hi1)][to_index(j, Hi2)]; }
  // Row i holds the cells (i, 0..Hi2) (a saved state).
  std::span<std::array<T, Hi2 + 1>> rows() { return v_; }
  std::span<const std::array<T, Hi2 + 1>> rows() const { return v_; }

 private:
  std::array<std::array<T, Hi2 + 1>, Hi1 + 1> v_{};
};

// A table created at run time with indices 0..hi (the history tables).
template <class T>
class DynTable {
 public:
  // Creates the table with indices 0..hi, all zero; error 7 without memory.
  void create(std::size_t hi) {
    try {
      v_.assign(hi + 1, T{});
    } catch (const std::bad_alloc&) {
      throw FatalError{7};
    }
  }
  bool created() const { return !v_.empty(); }
  std::size_t upper_bound() const { return v_.empty() ? 0 : v_.size() - 1; }
  T& operator()(double i) {
    if (v_.empty()) throw FatalError{9};
    return v_[to_index(i, v_.size() - 1)];
  }
  const T& operator()(double i) const {
    if (v_.empty()) throw FatalError{9};
    return v_[to_index(i, v_.size() - 1)];
  }

 private:
  std::vector<T> v_;
};

}  // namespace escort
