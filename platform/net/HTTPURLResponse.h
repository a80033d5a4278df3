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

  const std::string& url() const { return url_; }
  int statusCode() const { return statusCode_; }
  // Names as the server sent them.
  const HTTPHeaderFields& allHeaderFields() const { return headerFields_; }
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

  // The announced Content-Length, or -1 when the server did not announce a valid one.
  std::int64_t expectedContentLength() const;
  // The media type of Content-Type, lower-cased, without its parameters.
  std::optional<std::string> mimeType() const;

 private:
  std::string url_;
  int statusCode_;
  HTTPHeaderFields headerFields_;
};

}  // namespace platform::net
