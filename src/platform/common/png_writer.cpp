// SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
// SPDX-License-Identifier: MIT
#include "platform/common/png_writer.h"

#include <png.h>

#include <cstring>

namespace escort {

namespace {

// Returns false in every case, so a caller can report and leave in one statement. libpng has put
// its reason in image.message; a null error drops the text, but the image is still freed.
bool failed(png_image& image, std::string* error) {
  if (error) *error = image.message;
  png_image_free(&image);
  return false;
}

png_image rgb_image(int width, int height, png_uint_32 format = PNG_FORMAT_RGB) {
  png_image image;
  // libpng needs the fields not set below to be zero, the opaque pointer above all.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // Snapshots are many and small: speed matters more than the last byte.
  image.flags = PNG_IMAGE_FLAG_FAST;
  return image;
}

}  // namespace

bool write_png_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                   std::string* error) {
  png_image image = rgb_image(width, height);
  // The stride counts components, one byte each here: 640 pixels across give 1920, with no padding
  // between rows.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb, width * 3, nullptr))
    return failed(image, error);
  return true;
}

bool write_png_rgb(std::FILE* file, const std::uint8_t* rgb, int width, int height,
                   std::string* error) {
  png_image image = rgb_image(width, height);
  if (!png_image_write_to_stdio(&image, file, 0, rgb, width * 3, nullptr))
    return failed(image, error);
  return true;
}

bool write_png_rgba(const std::string& path, const std::uint8_t* rgba, int width, int height,
                    std::string* error) {
  png_image image = rgb_image(width, height, PNG_FORMAT_RGBA);
  // Four components a pixel, so the stride must change together with the format.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, width * 4, nullptr))
    return failed(image, error);
  return true;
}

bool read_png_rgb(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height,
                  std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return failed(image, error);
  // Set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng converts to it. A 640
  // x 400 picture takes 768000 bytes.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  // Stride 0 means rows packed tightly. On failure rgb is already resized, while width and height
  // keep the caller's values.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return failed(image, error);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace escort
