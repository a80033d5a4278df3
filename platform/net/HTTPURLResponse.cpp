/*
 * Reads the length, the media type and a file name out of a reply's header fields, parsing them
 * anew at each call. For the file name, headerParameter cuts one parameter out of the header and
 * unquotes it through parameterValue; extendedValue then decodes the starred form. A missing or
 * malformed field gives -1, no value or the next fallback rather than an error.
 */
#include "platform/net/HTTPURLResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/net/internal/HeaderFieldText.h"

namespace platform::net {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return HTTPHeaderFields::namesEqual(a, b); }

// A quoted-string's content with its backslash escapes undone, or a token as it is.
std::string parameterValue(std::string_view raw) {
  if (raw.size() < 2 || raw.front() != '"') return std::string(raw);
  std::string value;
  // The content ends at the first unescaped quote, or with the text if none closes it: "a\"b"
  // gives a"b.
  for (std::size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
    value += raw[i];
  }
  return value;
}

// The value of one parameter of a header such as Content-Disposition; quoted values may hold ";".
std::optional<std::string> headerParameter(std::string_view header, std::string_view name) {
  std::size_t position = header.find(';');
  while (position != std::string_view::npos) {
    ++position;
    std::size_t end = position;
    bool quoted = false;
    // A semicolon ends the item only outside quotes, so filename="a;b" stays whole. Within quotes
    // the character after a backslash is skipped, so that \" does not close them.
    for (; end < header.size() && (quoted || header[end] != ';'); ++end) {
      if (header[end] == '\\' && quoted) {
        ++end;
      } else if (header[end] == '"') {
        quoted = !quoted;
      }
    }
    // A backslash as the last character within quotes takes end one past the text, as both the
    // branch and the loop step over a character.
    end = std::min(end, header.size());
    const auto item = HeaderFieldText::trimmed(header.substr(position, end - position));
    const auto equals = item.find('=');
    if (equals != std::string_view::npos &&
        equalsIgnoringCase(HeaderFieldText::trimmed(item.substr(0, equals)), name)) {
      return parameterValue(HeaderFieldText::trimmed(item.substr(equals + 1)));
    }
    // Stays on the semicolon, which the next round steps over; at the end of the header npos stops
    // the loop.
    position = end < header.size() ? end : std::string_view::npos;
  }
  return std::nullopt;
}

// An extended value "charset'language'percent-encoded" (RFC 5987); only UTF-8 and ASCII are read.
std::optional<std::string> extendedValue(std::string_view value) {
  // In UTF-8'en'a%20b the quotes stand at 5 and 8, and a%20b is what gets decoded. The language
  // between them is ignored, and with fewer than two quotes there is no value.
  const auto first = value.find('\'');
  const auto second = first == std::string_view::npos ? first : value.find('\'', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto charset = value.substr(0, first);
  if (!equalsIgnoringCase(charset, "UTF-8") && !equalsIgnoringCase(charset, "US-ASCII")) return std::nullopt;
  return platform::PercentEncoding::decodeBytes(value.substr(second + 1));
}

}  // namespace

HTTPURLResponse HTTPURLResponse::withMIMEType(std::string url, std::string_view mimeType,
                                              std::int64_t expectedContentLength,
                                              const std::optional<std::string>& textEncodingName) {
  HTTPHeaderFields fields;
  std::string contentType(mimeType);
  if (textEncodingName) contentType += "; charset=" + *textEncodingName;
  fields.set("Content-Type", contentType);
  // Zero is a known length and is written; a negative one leaves the field out, so that
  // expectedContentLength gives -1 again.
  if (expectedContentLength >= 0) fields.set("Content-Length", std::to_string(expectedContentLength));
  return HTTPURLResponse(std::move(url), 200, std::move(fields));
}

std::string HTTPURLResponse::suggestedFilename() const {
  if (const auto disposition = headerFields_.value("Content-Disposition")) {
    // Parameter names are compared whole, so "filename" does not match "filename*". An extended
    // value that is unreadable or empty falls through to the plain one.
    if (const auto extended = headerParameter(*disposition, "filename*")) {
      if (auto name = extendedValue(*extended); name && !name->empty()) return std::move(*name);
    }
    if (auto name = headerParameter(*disposition, "filename"); name && !name->empty())
      return std::move(*name);
  }
  if (const auto parsed = URL::make(url_)) {
    const auto path = parsed->path();
    const auto slash = path.find_last_of('/');
    auto last = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path that ends in a slash has an empty last part and goes on to "Unknown".
    if (!last.empty()) return last;
  }
  return "Unknown";
}

HTTPURLResponse::HTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields)
    : url_(std::move(url)), statusCode_(statusCode), headerFields_(std::move(headerFields)) {}

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const {
  return headerFields_.value(field);
}

std::int64_t HTTPURLResponse::expectedContentLength() const {
  const auto header = headerFields_.value("Content-Length");
  if (!header) return -1;
  const auto text = HeaderFieldText::trimmed(*header);
  std::int64_t length = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // The whole text must be one number of zero or more: "12abc" stops at the a, and a repeated
  // field joined as "5, 5" stops at the comma, so both give -1.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || length < 0) return -1;
  return length;
}

std::optional<std::string> HTTPURLResponse::mimeType() const {
  const auto header = headerFields_.value("Content-Type");
  if (!header) return std::nullopt;
  // Without a semicolon find gives npos, and substr then takes the whole value. "Text/HTML;
  // charset=utf-8" ends up as "text/html".
  const auto type = HeaderFieldText::trimmed(std::string_view(*header).substr(0, header->find(';')));
  if (type.empty()) return std::nullopt;
  std::string lowered(type);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace platform::net
