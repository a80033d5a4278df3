/*
 * Converts bytes to Base64 text and back through 24-bit groups: three bytes on one side, four
 * 6-bit characters on the other. Both encode overloads share one template, so Data and string
 * input give the same text. Decoding reverses the alphabet with a table built at compile time and
 * gives up at the first character that breaks the format.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeDecodeTable() {
  // Indexed by byte value; -1 marks the bytes outside the alphabet, "=" among them, so decode must
  // deal with padding before it looks here.
  std::array<int, 256> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr auto kDecodeTable = makeDecodeTable();

template <typename Bytes>
std::string encodeBytes(const Bytes& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

std::string Base64::encode(const Data& data) { return encodeBytes(data); }

std::string Base64::encode(std::string_view bytes) { return encodeBytes(bytes); }

std::optional<Data> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // The length is a non-zero multiple of four here, so the character before the last exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  Data out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    unsigned v = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int sextet = 0;
      if (c == '=') {
        // "=" passes only in the closing positions of the last group. "A===" counts as padding 2,
        // so the "=" at position 1 is refused.
        if (!last || j < 4 - padding) return std::nullopt;
      } else {
        sextet = kDecodeTable[static_cast<unsigned char>(c)];
        if (sextet < 0) return std::nullopt;
      }
      v = v << 6 | static_cast<unsigned>(sextet);
    }
    // Padding added zero bits, and the bytes they stand for are not written. "TQ==" gives v =
    // 0x4D0000 and padding 2, so only 0x4D comes out.
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    if (!last || padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xff));
    if (!last || padding < 1) out.push_back(static_cast<std::uint8_t>(v & 0xff));
  }
  return out;
}

}  // namespace platform
