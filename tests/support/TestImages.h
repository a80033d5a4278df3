#pragma once

#include <string>

namespace testsupport {

// Small real images, for code that takes bytes only when they decode.
// A PNG of one colour.
std::string pngImage(int width = 4, int height = 3, unsigned char red = 200);
// A fully transparent RGBA PNG, written a row at a time: large ones compress to little.
std::string blankPNG(int width, int height);
// A JPEG of one colour.
std::string jpegImage(int width = 4, int height = 3, unsigned char red = 200);

}  // namespace testsupport
