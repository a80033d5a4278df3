#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/URLRequest.h"

namespace platform::web {

// One load of a web view, from the policy question to its finish or failure.
struct WebNavigation {
  std::uint64_t identifier = 0;
  bool operator==(const WebNavigation&) const = default;
};

enum class WebNavigationType { linkActivated, formSubmitted, backForward, reload, formResubmitted, other };

// What a load or a link asks to open.
struct WebNavigationAction {
  net::URLRequest request;
  WebNavigationType navigationType = WebNavigationType::other;
  // False for a link that opens a new window.
  bool targetsMainFrame = true;
};

enum class WebNavigationActionPolicy { cancel, allow };

// The certificate chain a server presented for `host`; accepting it skips verification.
struct ServerTrust {
  std::string host;
  int port = 443;
};

struct URLProtectionSpace {
  static constexpr const char* kAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

  std::string host;
  int port = 443;
  std::string authenticationMethod;
  std::optional<ServerTrust> serverTrust;
};

struct URLAuthenticationChallenge {
  URLProtectionSpace protectionSpace;
};

struct URLCredential {
  // Trusting this server for the load.
  static URLCredential withTrust(ServerTrust trust) { return URLCredential{std::move(trust)}; }
  std::optional<ServerTrust> trust;
};

enum class URLSessionAuthChallengeDisposition {
  useCredential,
  performDefaultHandling,
  cancelAuthenticationChallenge,
  rejectProtectionSpace,
};

}  // namespace platform::web
