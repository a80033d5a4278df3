#include "platform/net/HTTPURLResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform::net {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

HTTPURLResponse::HTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields)
    : url_(std::move(url)), statusCode_(statusCode), headerFields_(std::move(headerFields)) {}

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const {
  return headerFields_.value(field);
}

std::int64_t HTTPURLResponse::expectedContentLength() const {
  const auto header = headerFields_.value("Content-Length");
  if (!header) return -1;
  const auto text = trimmed(*header);
  std::int64_t length = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || length < 0) return -1;
  return length;
}

std::optional<std::string> HTTPURLResponse::mimeType() const {
  const auto header = headerFields_.value("Content-Type");
  if (!header) return std::nullopt;
  const auto type = trimmed(std::string_view(*header).substr(0, header->find(';')));
  if (type.empty()) return std::nullopt;
  std::string lowered(type);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace platform::net
