#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/AuthenticationProtocol.h"
#include "app/ChangesUnderWay.h"
#include "app/PVNetworkParams.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLRequest.h"

namespace keyvant {

// The one client of the accounts server. It builds a request (device signature, body, extra
// headers), gets the account's access token from its delegate, sends the request on the shared
// URL session and turns the reply and the server's error shapes into a reply object or an error.
// Every completion runs once, on the main queue. Nothing is cached, queued or retried.
//
// A request that changes something on a server (a POST, PUT or DELETE) goes only under the change
// it makes (ChangesUnderWay), which must still run: with it the account it changes, whose access
// token it carries. A request with a token names its account, and its completion is handed that
// account, never the one current when it lands. `params` is a JSON object, or null for none. While
// no delegate is set, the requests with a token send nothing and never complete.
class PVNetworkManager : public std::enable_shared_from_this<PVNetworkManager> {
 public:
  using CompletionBlock =
      std::function<void(std::optional<nlohmann::json> dictionary, std::optional<platform::Error> error)>;
  // The answer to a request sent for the account `kuid`.
  using AccountCompletion = std::function<void(std::optional<nlohmann::json> dictionary,
                                               std::optional<platform::Error> error, const std::string& kuid)>;
  using Change = ChangesUnderWay::Change;

  static std::shared_ptr<PVNetworkManager> shared();
  // A fresh manager without a delegate, for tests.
  static void resetShared();

  std::shared_ptr<AuthenticationProtocol> authenticationDelegate() const;
  void setAuthenticationDelegate(std::shared_ptr<AuthenticationProtocol> delegate);

  // Without a token, user agent or device account: a form body (unescaped) or a JSON body.
  void POSTusingQuery(Change& change, const std::string& urlString, const nlohmann::json& params,
                      const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void POSTJSON(Change& change, const std::string& urlString, const nlohmann::json& params,
                const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void GETJSON(const std::string& urlString, const nlohmann::json& params,
               const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);

  // With the access token of the account the change changes, or of `kuid`.
  void POSTOAuthRequestUsingJSON(Change& change, const std::string& urlString, const nlohmann::json& params,
                                 const PVNetworkAttachments& otherAttachments, AccountCompletion completionBlock);
  void PUTOAuthJSONRequest(Change& change, const std::string& urlString, const nlohmann::json& params,
                           const PVNetworkAttachments& otherAttachments, AccountCompletion completionBlock);
  // `body` as it is, with no device signature.
  void PUTOAuthData(Change& change, const std::string& urlString, const std::optional<platform::Data>& body,
                    AccountCompletion completionBlock);
  void GETOAuthRequest(const std::string& urlString, const std::string& kuid,
                       const PVNetworkAttachments& otherAttachments, AccountCompletion completionBlock);
  // Sent as POST with "X-HTTP-Method-Override: DELETE" and no body: `params` are not sent.
  void DELETEOAuthRequestUsingJSON(Change& change, const std::string& urlString, const nlohmann::json& params,
                                   const PVNetworkAttachments& otherAttachments, AccountCompletion completionBlock);

  // The request with its device signature, body and extra headers; absent for a text that is not
  // an absolute URL. A form body when `isQueryParams`, else JSON.
  std::optional<platform::net::URLRequest> getRequest(const std::string& urlString,
                                                      const nlohmann::json& params,
                                                      const PVNetworkAttachments& otherAttachments,
                                                      bool isQueryParams) const;

  // A header of the reply's "Headers", its name matched without regard to case.
  static std::optional<std::string> replyHeader(const nlohmann::json& dictionary, std::string_view name);
  // The User-Agent of requests with a token: app and build version, system version, the model's
  // name (percent-encoded) and the model. Main thread: it reads the device.
  static std::string getUserAgent();

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  explicit PVNetworkManager(PrivateTag) {}

 private:
  // Sends without a token; a change only while it runs, and it runs on at least until its answer
  // has been handed on.
  void sendPlain(Change* change, const std::string& method, const std::string& urlString,
                 const nlohmann::json& params, const PVNetworkAttachments& otherAttachments, bool isQueryParams,
                 CompletionBlock completionBlock);
  // Sends `request` with the token of `kuid`, the same way.
  void sendWithToken(Change* change, const std::string& method, std::optional<platform::net::URLRequest> request,
                     const std::string& kuid, AccountCompletion completionBlock);
  void getTokenAndContinue(platform::net::URLRequest request, const std::string& kuid, std::string userAgent,
                           CompletionBlock completionBlock);
  // Sends the request and completes on the main queue; a rejected authorisation is reported to
  // the delegate for `kuid` (none: the request carried no token), and the request fails once the
  // delegate has found whether the session ended. Only the operations above reach it, so that no
  // change goes out but under its change.
  void processRequest(const platform::net::URLRequest& request, const std::optional<std::string>& kuid,
                      CompletionBlock completionHandler);

  static std::optional<platform::Data> getParamsData(const nlohmann::json& param);
  static std::optional<platform::Data> getJSONData(const nlohmann::json& param);
  // The current time in milliseconds, unless a request signed before has taken it: the server
  // takes each nonce of a device once.
  std::int64_t nextNonce() const;

  mutable std::mutex mutex_;
  std::shared_ptr<AuthenticationProtocol> authenticationDelegate_;
  mutable std::int64_t lastNonce_ = 0;
};

}  // namespace keyvant
