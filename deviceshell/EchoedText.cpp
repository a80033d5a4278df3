/*
 * Makes a text fit to print in a message: it is cut to the byte limit first, then copied byte by
 * byte with control bytes replaced by escapes. The limit counts input bytes, so the escapes and
 * the closing "..." can make the result longer than it.
 */
#include "deviceshell/EchoedText.h"

#include <array>

namespace deviceshell {
namespace {

constexpr std::string_view kCut = "...";
constexpr char kDelete = 0x7f;

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::string escaped(char byte) {
  if (byte == '\t') return "\\t";
  if (byte == '\n') return "\\n";
  if (byte == '\r') return "\\r";
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  // Unsigned, so that the shift brings in no sign bits: 0x1b gives kHex[1] and kHex[11], written
  // \x1b.
  const auto value = static_cast<unsigned char>(byte);
  return {'\\', 'x', kHex[value >> 4], kHex[value & 0xF]};
}

}  // namespace

std::string EchoedText::of(std::string_view text, std::size_t limit) {
  bool cut = false;
  if (text.size() > limit) {
    // Not inside a character of several bytes.
    std::size_t end = limit;
    while (end > 0 && isContinuationByte(text[end])) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string shown;
  shown.reserve(text.size() + kCut.size());
  for (const char byte : text) {
    // Bytes from 0x80 up, the parts of longer UTF-8 characters, are no control bytes once unsigned
    // and pass unchanged.
    if (static_cast<unsigned char>(byte) < 0x20 || byte == kDelete) {
      shown += escaped(byte);
    } else {
      shown += byte;
    }
  }
  if (cut) shown += kCut;
  return shown;
}

}  // namespace deviceshell
