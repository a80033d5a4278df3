/*
 * Splits UTF-8 text into code points by their continuation bytes, and masks a text by counting
 * them.
 */
#include "platform/ui/internal/Utf8.h"

namespace platform::ui {
namespace {

constexpr const char* kBullet = "\u2022";

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> Utf8::codePoints(const std::string& text) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < text.size();) {
    // The first byte is taken whatever it is, so the loop moves on even in malformed text.
    std::size_t end = i + 1;
    while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end]))) ++end;
    points.push_back(text.substr(i, end - i));
    i = end;
  }
  return points;
}

std::string Utf8::masked(const std::string& text) {
  std::string bullets;
  for (std::size_t i = 0; i < codePoints(text).size(); ++i) bullets += kBullet;
  return bullets;
}

}  // namespace platform::ui
