// A request body as the local accounts and analytics servers receive it, at any of their routes that
// take one, from a caller who gets past every other check: a phone that signs with its registered
// key and a live token, an analytics client with the API key and the app's query.
// The input: "<method> <path>\n" naming the route, a byte choosing the optional headers, the body.
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/UnservedServer.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/crypto/Digest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"
#include "platform/security/RsaKey.h"

namespace {

using localkelo::RecordedRequest;
using localkelo::Response;

constexpr const char* kKuid = "1001";
constexpr const char* kAccessToken = "at-1001";
constexpr const char* kDeviceToken = "dt-1001";
constexpr const char* kPushToken = "push-1001";
// "m1" as the analytics SDK encrypts it.
constexpr const char* kEncryptedUser = "SZ1jXJqY0Q16gXkhP8kqnQ==";
constexpr const char* kMultipartType = "multipart/form-data; boundary====1231231123123123===";

// Keeps the routes a service registers, to call them without a network.
class RouteCapture : public keyvantfuzz::UnservedServer {
 public:
  using UnservedServer::UnservedServer;

  void handle(const std::string& method, const std::string& path, Handler handler) override {
    routes_[{method, path}] = std::move(handler);
  }

  // The handler of a route that takes a body (every method but GET).
  const Handler* bodyRoute(const std::string& method, const std::string& path) const {
    const auto found = routes_.find({method, path});
    return method == "GET" || found == routes_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::pair<std::string, std::string>, Handler> routes_;
};

// The phone's key: small, since the target signs every input.
const platform::security::RsaKeyPair& phoneKey() {
  static const auto pair = platform::security::RsaKey::generatePair(1024);
  if (!pair) std::abort();
  return *pair;
}

// One account signed in on one phone, with a pending recovery number and a session elsewhere, so
// that the routes made per item are there too.
void seed(localkelo::AccountsService& accounts) {
  const auto now = platform::Clock::current()->nowMilliseconds();
  accounts.accounts().add({kKuid, "asha@kelo.test", {"Asha", "Rao", "asha", 1, "IN", "en", "UTC"}, {}, {}});
  accounts.tokens().addAccessToken({kKuid, kAccessToken, now + 3'600'000,
                                    {"idpserver.tpsecret.READ", "idpserver.tpsecret.UPDATE",
                                     "idpserver.tpsecret.DELETE"}});
  accounts.restoreDevice({kKuid, kDeviceToken, kPushToken, phoneKey().publicKey->externalRepresentation().value(),
                          {}, true, now});
  accounts.addRecoveryNumber({kKuid, "5550100", "IN", "enc-1", "dg-1", "4242424", false});
  accounts.addSession({kKuid, localkelo::ActiveSession::Kind::web, "session-1", "client", "browser",
                       "", "{}"});
}

// The phone's signature over its push token and a fresh nonce, as query and header.
std::pair<std::string, std::string> signature() {
  const auto nonce = std::to_string(platform::Clock::current()->nowMilliseconds());
  const auto digest = platform::crypto::Digest::sha1(platform::dataFromString(std::string(kPushToken) + ":" + nonce));
  const auto signed_ = phoneKey().privateKey->rawSign(digest.value());
  if (!signed_) std::abort();
  return {std::string("device_token=") + kDeviceToken + "&nonce=" + nonce,
          "Kelo-device " + platform::Base64::encode(*signed_)};
}

RecordedRequest requestTo(const std::string& method, const std::string& path, std::uint8_t headerFlags,
                          std::string body) {
  const auto [query, header] = signature();
  RecordedRequest request;
  request.method = method;
  request.path = path;
  request.query = query + "&mode=1&identifier=" + localkelo::AnalyticsService::kBundleIdentifier;
  request.headers = {{"Authorization", std::string("Kelo-oauthtoken ") + kAccessToken},
                     {"K-Authorization", header},
                     {"kak", localkelo::AnalyticsService::kApiKey},
                     {"Content-Type", (headerFlags & 1) != 0 ? kMultipartType : "application/json"}};
  if ((headerFlags & 2) != 0) request.headers.emplace_back("uuid", "UUID-1");
  if ((headerFlags & 4) != 0) request.headers.emplace_back("mam", kEncryptedUser);
  if ((headerFlags & 8) != 0) request.headers.emplace_back("X-HTTP-Method-Override", "DELETE");
  request.body = std::move(body);
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = keyvantfuzz::textOf(data, size);
  const auto lineEnd = input.find('\n');
  const auto space = input.find(' ');
  if (lineEnd == std::string_view::npos || space > lineEnd || lineEnd + 1 >= input.size()) return 0;
  const std::string method(input.substr(0, space));
  const std::string path(input.substr(space + 1, lineEnd - space - 1));
  const auto headerFlags = static_cast<std::uint8_t>(input[lineEnd + 1]);
  const std::string body(input.substr(lineEnd + 2));

  RouteCapture accountsServer(localkelo::LocalKelo::kAccountsHost);
  RouteCapture analyticsServer(localkelo::LocalKelo::kAnalyticsHost);
  localkelo::AccountsService accounts(accountsServer);
  localkelo::AnalyticsService analytics(analyticsServer);
  seed(accounts);
  const auto* handler = accountsServer.bodyRoute(method, path);
  if (handler == nullptr) handler = analyticsServer.bodyRoute(method, path);
  if (handler == nullptr) return 0;
  const auto reply = (*handler)(requestTo(method, path, headerFlags, body));
  // Whatever the body, the server answers with a status of its own.
  if (reply.status < 200 || reply.status > 599) std::abort();
  return 0;
}
