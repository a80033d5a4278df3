/*
 * Holds the out-of-line parts of a request that is a plain value with no locking of its own. The
 * header methods pass straight to HTTPHeaderFields with the arguments swapped: callers here give
 * the value first, the fields take the name first.
 */
#include "platform/net/URLRequest.h"

#include <utility>

namespace platform::net {

URLRequest::URLRequest(std::string url, URLRequestCachePolicy cachePolicy,
                       std::chrono::milliseconds timeoutInterval)
    : url_(std::move(url)), timeoutInterval_(timeoutInterval), cachePolicy_(cachePolicy) {}

void URLRequest::setHTTPMethod(std::string method) {
  // An empty name puts back "GET", the member's initial value.
  httpMethod_ = method.empty() ? "GET" : std::move(method);
}

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
  return headerFields_.value(field);
}

void URLRequest::setValue(std::string_view value, std::string_view forHTTPHeaderField) {
  headerFields_.set(forHTTPHeaderField, value);
}

void URLRequest::addValue(std::string_view value, std::string_view forHTTPHeaderField) {
  headerFields_.add(forHTTPHeaderField, value);
}

void URLRequest::removeValueForHTTPHeaderField(std::string_view field) { headerFields_.remove(field); }

}  // namespace platform::net
