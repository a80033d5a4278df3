#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/net/HTTPHeaderFields.h"

namespace platform::net {

// Recorded with the request; nothing is cached, so every policy loads from the network.
enum class URLRequestCachePolicy {
  useProtocolCachePolicy,
  reloadIgnoringLocalCacheData,
  returnCacheDataElseLoad,
  returnCacheDataDontLoad,
};

// What to load: the URL as text, the method, the header fields and the body the caller chose.
class URLRequest {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeoutInterval{60'000};

  URLRequest() = default;
  explicit URLRequest(std::string url,
                      URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::useProtocolCachePolicy,
                      std::chrono::milliseconds timeoutInterval = kDefaultTimeoutInterval);

  const std::string& url() const { return url_; }
  void setURL(std::string url) { url_ = std::move(url); }

  // "GET" unless set.
  const std::string& httpMethod() const { return httpMethod_; }
  void setHTTPMethod(std::string method);

  const HTTPHeaderFields& allHTTPHeaderFields() const { return headerFields_; }
  std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
  void setValue(std::string_view value, std::string_view forHTTPHeaderField);
  void addValue(std::string_view value, std::string_view forHTTPHeaderField);
  void removeValueForHTTPHeaderField(std::string_view field);

  // Absent sends no body at all; present and empty sends "Content-Length: 0".
  const std::optional<Data>& httpBody() const { return httpBody_; }
  void setHTTPBody(std::optional<Data> body) { httpBody_ = std::move(body); }

  // How long the loading may go without any progress before it fails as timed out.
  std::chrono::milliseconds timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(std::chrono::milliseconds interval) { timeoutInterval_ = interval; }

  URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(URLRequestCachePolicy policy) { cachePolicy_ = policy; }

 private:
  std::string url_;
  std::string httpMethod_ = "GET";
  HTTPHeaderFields headerFields_;
  std::optional<Data> httpBody_;
  std::chrono::milliseconds timeoutInterval_ = kDefaultTimeoutInterval;
  URLRequestCachePolicy cachePolicy_ = URLRequestCachePolicy::useProtocolCachePolicy;
};

}  // namespace platform::net
