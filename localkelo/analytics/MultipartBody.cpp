/*
 * Splits a multipart body into parts by walking from one boundary delimiter to the next, after
 * `boundaryOf` has taken the boundary from the content type. Header names are lower-cased on the
 * way in, and the lookups compare exactly, so they must ask in lower case. The first fault ends
 * the parse and the parts read so far are dropped, so a caller gets either all the parts or a
 * reason.
 */
#include "localkelo/analytics/MultipartBody.h"

#include <algorithm>
#include <cctype>

namespace localkelo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The longest boundary MIME allows.
constexpr std::size_t kMaxBoundary = 70;

// The lambda takes `unsigned char` because `std::tolower` is undefined for negative values, which
// bytes from 0x80 up are where `char` is signed.
std::string lowerCased(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A parameter of a header value ("name", "filename", "boundary"), quoted or not; the first one of
// that name.
std::optional<std::string> parameterOf(std::string_view value, std::string_view wanted) {
  // `position` stays on the semicolon before the next parameter. In `form-data; name="a;b";
  // filename="c"` the quoted value is skipped whole, so its semicolon does not start a parameter.
  std::size_t position = value.find(';');
  while (position != std::string_view::npos) {
    auto rest = value.substr(position + 1);
    const auto equals = rest.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const auto key = lowerCased(trimmed(rest.substr(0, equals)));
    rest = trimmed(rest.substr(equals + 1));
    std::string parameter;
    std::size_t used = 0;
    if (!rest.empty() && rest.front() == '"') {
      const auto close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      parameter = std::string(rest.substr(1, close - 1));
      used = close + 1;
    } else {
      // Without a further semicolon `find` gives `npos`, and the minimum turns that into the rest
      // of the text.
      used = std::min(rest.find(';'), rest.size());
      parameter = std::string(trimmed(rest.substr(0, used)));
    }
    if (key == wanted) return parameter;
    const auto next = rest.substr(used).find(';');
    if (next == std::string_view::npos) return std::nullopt;
    // `rest` is still a view into `value`, so the pointer difference is its offset there, trimmed
    // blanks included.
    position = static_cast<std::size_t>(rest.data() - value.data()) + used + next;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MultipartBody::Part::header(std::string_view lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return std::nullopt;
}

std::optional<std::string> MultipartBody::boundaryOf(std::string_view contentType) {
  const auto semicolon = contentType.find(';');
  if (lowerCased(trimmed(contentType.substr(0, semicolon))) != "multipart/form-data") return std::nullopt;
  auto boundary = parameterOf(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > kMaxBoundary) return std::nullopt;
  return boundary;
}

MultipartBody::Parsed MultipartBody::parse(std::string_view body, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  // The first delimiter starts the body or follows a line end; what comes before is preamble.
  std::size_t position = body.starts_with(delimiter) ? 0 : body.find(std::string(kLineEnd) + delimiter);
  if (position == std::string_view::npos) return {{}, "no boundary delimiter"};
  // Steps over the line end so that `position` is on the delimiter's first dash. The second test
  // is for a body that opens with a line end: the search then gives 0 too, but there is a line end
  // to skip.
  if (position != 0 || !body.starts_with(delimiter)) position += kLineEnd.size();
  Parsed parsed;
  while (true) {
    position += delimiter.size();
    // Two dashes after the delimiter close the body, and what follows them is ignored. A body of
    // just the closing delimiter gives no parts and no fault.
    if (body.substr(position).starts_with("--")) return parsed;
    const auto lineEnd = body.find(kLineEnd, position);
    if (lineEnd == std::string_view::npos || !trimmed(body.substr(position, lineEnd - position)).empty())
      return {{}, "a delimiter line is malformed"};
    position = lineEnd + kLineEnd.size();
    const auto headersEnd = body.find("\r\n\r\n", position);
    const auto nextDelimiter = body.find(std::string(kLineEnd) + delimiter, position);
    if (nextDelimiter == std::string_view::npos) return {{}, "no closing delimiter"};
    Part part;
    // A part may have no headers at all: its data starts right after the delimiter line.
    const bool hasHeaders = headersEnd != std::string_view::npos && headersEnd < nextDelimiter &&
                            !body.substr(position).starts_with(kLineEnd);
    // Without headers, `position` is at the blank line, and the data starts after it.
    std::size_t dataStart = position + kLineEnd.size();
    if (hasHeaders) {
      auto headerText = body.substr(position, headersEnd - position);
      while (!headerText.empty()) {
        // The last header line has no line end within this view, so both minimums are needed: for
        // a last line of 10 characters, 10 are removed and not 12.
        const auto end = std::min(headerText.find(kLineEnd), headerText.size());
        const auto line = headerText.substr(0, end);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return {{}, "a part header has no colon"};
        part.headers.emplace_back(lowerCased(trimmed(line.substr(0, colon))),
                                  std::string(trimmed(line.substr(colon + 1))));
        headerText.remove_prefix(std::min(end + kLineEnd.size(), headerText.size()));
      }
      dataStart = headersEnd + 4;
    }
    // Keeps the length computed below from wrapping around. When one line end serves as both the
    // blank line and the start of the delimiter, `dataStart` is 2 past `nextDelimiter`.
    if (dataStart > nextDelimiter) return {{}, "a part ends inside its headers"};
    const auto disposition = part.header("content-disposition");
    // A part without headers is refused here, having no disposition.
    if (!disposition || lowerCased(trimmed(disposition->substr(0, disposition->find(';')))) != "form-data")
      return {{}, "a part is not form-data"};
    const auto name = parameterOf(*disposition, "name");
    if (!name || name->empty()) return {{}, "a part has no name"};
    part.name = *name;
    part.filename = parameterOf(*disposition, "filename");
    part.data = std::string(body.substr(dataStart, nextDelimiter - dataStart));
    parsed.parts.push_back(std::move(part));
    // Back on the first dash of a delimiter, as the top of the loop expects.
    position = nextDelimiter + kLineEnd.size();
  }
}

}  // namespace localkelo
