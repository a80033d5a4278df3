/*
 * Converts bytes to padded Base32 text and back. Both directions shift input into a small bit
 * buffer and take finished groups off its top, five bits per symbol or eight per byte. Decoding
 * accepts only text that the encoder could have produced.
 */
#include "platform/foundation/Base32.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kBase32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::size_t kBitsPerSymbol = 5;
constexpr std::size_t kSymbolsPerBlock = 8;
// A last block of 1, 2, 3 or 4 bytes is followed by this many "=".
constexpr std::array<std::size_t, 5> kValidPaddings = {0, 6, 4, 3, 1};

constexpr std::array<int, 256> makeBase32DecodeTable() {
  std::array<int, 256> table{};
  // -1 marks characters outside the alphabet, lower-case letters included.
  table.fill(-1);
  for (std::size_t i = 0; i < kBase32Alphabet.size(); ++i)
    table[static_cast<unsigned char>(kBase32Alphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr auto kBase32DecodeTable = makeBase32DecodeTable();

}  // namespace

std::string Base32::encode(const Data& data) {
  std::string out;
  // Rounds up to whole blocks: 6 bytes need (6 + 4) / 5 = 2 blocks, or 16 characters.
  out.reserve((data.size() + 4) / 5 * kSymbolsPerBlock);
  std::uint32_t buffer = 0;
  std::size_t bits = 0;
  for (const auto byte : data) {
    buffer = buffer << 8 | byte;
    bits += 8;
    while (bits >= kBitsPerSymbol) {
      bits -= kBitsPerSymbol;
      out += kBase32Alphabet[buffer >> bits & 0x1F];
    }
    buffer &= (1u << bits) - 1;
  }
  // Leftover bits are padded with zeros on the right. The byte 0x66 first gives 01100, "M"; the
  // remaining 110 becomes 11000, "Y", and six "=" follow.
  if (bits > 0) out += kBase32Alphabet[buffer << (kBitsPerSymbol - bits) & 0x1F];
  // The outer remainder keeps a full last block from gaining eight more "=".
  out.append((kSymbolsPerBlock - out.size() % kSymbolsPerBlock) % kSymbolsPerBlock, '=');
  return out;
}

std::optional<Data> Base32::decode(std::string_view text) {
  if (text.size() % kSymbolsPerBlock != 0) return std::nullopt;
  // Without any "=", find returns npos and the minimum falls back to the whole length.
  const auto symbolCount = std::min(text.find('='), text.size());
  const auto padding = text.size() - symbolCount;
  if (text.find_first_not_of('=', symbolCount) != std::string_view::npos) return std::nullopt;
  // Two "=", for example, are refused: six symbols carry 30 bits, which is three bytes and a whole
  // symbol too many.
  if (std::find(kValidPaddings.begin(), kValidPaddings.end(), padding) == kValidPaddings.end())
    return std::nullopt;

  Data out;
  out.reserve(symbolCount * kBitsPerSymbol / 8);
  std::uint32_t buffer = 0;
  std::size_t bits = 0;
  for (const char c : text.substr(0, symbolCount)) {
    const int value = kBase32DecodeTable[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    buffer = buffer << kBitsPerSymbol | static_cast<std::uint32_t>(value);
    bits += kBitsPerSymbol;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(buffer >> bits));
      buffer &= (1u << bits) - 1;
    }
  }
  // Spare bits must be zero, so that every byte string has exactly one encoding.
  if (buffer != 0) return std::nullopt;
  return out;
}

}  // namespace platform
