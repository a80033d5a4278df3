/*
 * Converts preview types to and from raw numbers and looks them up by the server's text code. Raw
 * numbers and server codes are separate numberings, so the codes go through a table.
 */
#include "search_client/Model/Search/Results/RereverovPreviewType.h"

#include <array>
#include <string_view>

namespace searchclient {
namespace {

struct Code {
  std::string_view serverCode;
  RereverovPreviewType type;
};

// A code cannot be cast to the enum: "5" is contact, whose raw value is 1. Lookup goes by code, so
// row order is free.
constexpr std::array<Code, 8> kCodes = {{
    {"1", RereverovPreviewType::storedFile1},
    {"5", RereverovPreviewType::contact},
    {"3", RereverovPreviewType::intranetTool},
    {"2", RereverovPreviewType::wikiPage},
    {"4", RereverovPreviewType::storedFile4},
    {"6", RereverovPreviewType::storedFile6},
    {"7", RereverovPreviewType::buildrApp},
    {"8", RereverovPreviewType::department},
}};

}  // namespace

std::int64_t rawValue(RereverovPreviewType type) { return static_cast<std::int64_t>(type); }

std::optional<RereverovPreviewType> rereverovPreviewTypeFromRawValue(std::int64_t value) {
  // The upper bound is `unsupported`, the highest enumerator, and must grow with the enum.
  if (value < 0 || value > 8) return std::nullopt;
  return static_cast<RereverovPreviewType>(value);
}

RereverovPreviewType rereverovPreviewTypeFromServerCode(const std::optional<std::string>& code) {
  if (!code) return RereverovPreviewType::unsupported;
  for (const auto& entry : kCodes) {
    if (entry.serverCode == *code) return entry.type;
  }
  return RereverovPreviewType::unsupported;
}

}  // namespace searchclient
