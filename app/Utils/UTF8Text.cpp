#include "app/Utils/UTF8Text.h"

namespace keyvant {
namespace {

// The length of the sequence a lead byte starts, with the bounds of its second byte; 0 for a
// byte that cannot lead one.
struct Lead {
  std::size_t length;
  std::uint8_t secondMin;
  std::uint8_t secondMax;
};

Lead leadOf(std::uint8_t byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::optional<std::string> UTF8Text::fromData(const platform::Data& bytes) {
  for (std::size_t index = 0; index < bytes.size();) {
    const Lead lead = leadOf(bytes[index]);
    if (lead.length == 0 || index + lead.length > bytes.size()) return std::nullopt;
    if (lead.length > 1) {
      const auto second = bytes[index + 1];
      if (second < lead.secondMin || second > lead.secondMax) return std::nullopt;
      for (std::size_t next = 2; next < lead.length; ++next) {
        if ((bytes[index + next] & 0xC0) != 0x80) return std::nullopt;
      }
    }
    index += lead.length;
  }
  return platform::stringFromData(bytes);
}

}  // namespace keyvant
