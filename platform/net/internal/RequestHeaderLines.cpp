#include "platform/net/internal/RequestHeaderLines.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::net {
namespace {

// Fields the transport adds unless told otherwise; an empty "Name:" line tells it not to.
constexpr std::string_view kSuppressedDefaults[] = {"Accept", "Content-Type", "Expect"};

bool isSendableValue(const std::string& value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

bool RequestHeaderLines::isToken(const std::string& text) {
  static constexpr std::string_view kTokenSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || kTokenSymbols.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::optional<std::vector<std::string>> RequestHeaderLines::from(const HTTPHeaderFields& fields) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : fields.fields()) {
    if (!isToken(name) || !isSendableValue(value)) return std::nullopt;
    if (HTTPHeaderFields::namesEqual(name, "Content-Length")) continue;
    // "Name;" is how the transport is asked for a field with an empty value.
    lines.push_back(value.empty() ? name + ";" : name + ": " + value);
  }
  for (auto name : kSuppressedDefaults) {
    if (!fields.contains(name)) lines.push_back(std::string(name) + ":");
  }
  return lines;
}

}  // namespace platform::net
