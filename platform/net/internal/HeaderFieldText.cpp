/*
 * Trims spaces and tabs from both ends without copying, so the result is valid only while the
 * caller's text is.
 */
#include "platform/net/internal/HeaderFieldText.h"

namespace platform::net {

std::string_view HeaderFieldText::trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace platform::net
