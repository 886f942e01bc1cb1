// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
// PNG files of frames: the headless snapshots and the window test.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace escort {

// Writes 8-bit RGB pixels (width * height * 3 bytes, row by row) as a PNG.
// Returns false and sets *error when the file cannot be written.
bool write_png_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                   std::string* error = nullptr);

// The same into a file the caller opened (and closes).
bool write_png_rgb(std::FILE* file, const std::uint8_t* rgb, int width, int height,
                   std::string* error = nullptr);

// Writes 8-bit RGB pixels with their alpha, not premultiplied (width *
// height * 4 bytes), as a PNG: the icons.
bool write_png_rgba(const std::string& path, const std::uint8_t* rgba, int width, int height,
                    std::string* error = nullptr);

// Reads a PNG as 8-bit RGB pixels; false (and *error) when it cannot.
bool read_png_rgb(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height,
                  std::string* error = nullptr);

}  // namespace escort
