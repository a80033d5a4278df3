#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

// The status and header fields of an HTTP reply. Any status is a response, not an error.
class HTTPURLResponse {
 public:
  HTTPURLResponse(std::string url, int statusCode, HTTPHeaderFields headerFields);
  // The answer of a URL protocol that knows only what it serves: status 200, the media type and,
  // when known (not -1), the length and the text encoding as header fields.
  static HTTPURLResponse withMIMEType(std::string url, std::string_view mimeType,
                                      std::int64_t expectedContentLength,
                                      const std::optional<std::string>& textEncodingName);

  const std::string& url() const { return url_; }
  int statusCode() const { return statusCode_; }
  // Names as the server sent them.
  const HTTPHeaderFields& allHeaderFields() const { return headerFields_; }
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

  // The announced Content-Length, or -1 when the server did not announce a valid one.
  std::int64_t expectedContentLength() const;
  // The media type of Content-Type, lower-cased, without its parameters.
  std::optional<std::string> mimeType() const;
  // The file name Content-Disposition suggests ("filename*" before "filename"), else the URL's
  // last path component, else "Unknown". Taken as sent: a caller that makes a path of it must
  // sanitise it.
  std::string suggestedFilename() const;

 private:
  std::string url_;
  int statusCode_;
  HTTPHeaderFields headerFields_;
};

}  // namespace platform::net
