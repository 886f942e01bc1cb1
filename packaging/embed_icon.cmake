# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# cmake -DPNG=FILE -DOUT=FILE -P embed_icon.cmake: the window's icon, a PNG
# file, as the bytes of kWindowIconPng (platform/sdl/window_icon.h).
file(READ ${PNG} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REPEAT "0x..," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.new "// Made by packaging/embed_icon.cmake from the built icon.
#include \"platform/sdl/window_icon.h\"

namespace escort {

const unsigned char kWindowIconPng[] = {
${bytes}
};
const std::size_t kWindowIconPngSize = ${size};

}  // namespace escort
")
file(RENAME ${OUT}.new ${OUT})
