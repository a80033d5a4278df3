/*
 * Builds URL values that pair a text with its components. Given text is parsed and rejected as a
 * whole on failure, while a file path goes the other way, from components to text. The host and
 * path are decoded when asked for, so the stored form stays as written.
 */
#include "platform/foundation/URL.h"

#include <utility>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"

namespace platform {

URL::URL(std::string text, RawURLComponents raw) : text_(std::move(text)), raw_(std::move(raw)) {}

std::optional<URL> URL::make(std::string_view text) {
  auto raw = RawURLComponents::parse(text);
  if (!raw) return std::nullopt;
  return URL(std::string(text), std::move(*raw));
}

std::optional<URL> URL::fileURL(std::string_view absolutePath) {
  if (!absolutePath.starts_with('/')) return std::nullopt;
  RawURLComponents raw;
  raw.scheme = "file";
  raw.host = "";
  raw.path = PercentEncoding::encode(absolutePath, CharacterSet::urlPathAllowed());
  auto text = raw.string();
  return URL(std::move(text), std::move(raw));
}

std::optional<std::string> URL::host() const {
  if (!raw_.host || raw_.host->empty()) return std::nullopt;
  return PercentEncoding::decodeOrKeep(*raw_.host);
}

std::string URL::path() const { return PercentEncoding::decodeOrKeep(raw_.path); }

}  // namespace platform
