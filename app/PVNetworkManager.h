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
#include "app/PVNetworkParams.h"
#include "platform/foundation/Error.h"
#include "platform/net/URLRequest.h"

namespace keyvant {

// The one client of the accounts server. It builds a request (device signature, body, extra
// headers), gets the account's access token from its delegate, sends the request on the shared
// URL session and turns the reply and the server's error shapes into a reply object or an error.
// Every completion runs once, on the main queue. Nothing is cached, queued or retried.
//
// `params` is a JSON object, or null for none. The operations that name no account use the
// current one; while no delegate is set they send nothing and never complete.
class PVNetworkManager : public std::enable_shared_from_this<PVNetworkManager> {
 public:
  using CompletionBlock =
      std::function<void(std::optional<nlohmann::json> dictionary, std::optional<platform::Error> error)>;

  static std::shared_ptr<PVNetworkManager> shared();
  // A fresh manager without a delegate, for tests.
  static void resetShared();

  std::shared_ptr<AuthenticationProtocol> authenticationDelegate() const;
  void setAuthenticationDelegate(std::shared_ptr<AuthenticationProtocol> delegate);

  // Without a token, user agent or device account: a form body (unescaped) or a JSON body.
  void POSTusingQuery(const std::string& urlString, const nlohmann::json& params,
                      const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void POSTJSON(const std::string& urlString, const nlohmann::json& params,
                const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void GETJSON(const std::string& urlString, const nlohmann::json& params,
               const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);

  // With the access token of the current or the given account.
  void POSTOAuthRequestUsingJSON(const std::string& urlString, const nlohmann::json& params,
                                 const PVNetworkAttachments& otherAttachments,
                                 CompletionBlock completionBlock);
  void POSTOAuthRequestUsingJSON(const std::string& urlString, const std::string& kuid,
                                 const nlohmann::json& params, const PVNetworkAttachments& otherAttachments,
                                 CompletionBlock completionBlock);
  void PUTOAuthJSONRequest(const std::string& urlString, const std::string& kuid,
                           const nlohmann::json& params, const PVNetworkAttachments& otherAttachments,
                           CompletionBlock completionBlock);
  void PUTOAuthJSONRequest(const std::string& urlString, const nlohmann::json& params,
                           const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void GETOAuthRequest(const std::string& urlString, const PVNetworkAttachments& otherAttachments,
                       CompletionBlock completionBlock);
  void GETOAuthRequest(const std::string& urlString, const std::string& kuid,
                       const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  // Sent as POST with "X-HTTP-Method-Override: DELETE" and no body: `params` are not sent.
  void DELETEOAuthRequestUsingJSON(const std::string& urlString, const nlohmann::json& params,
                                   const PVNetworkAttachments& otherAttachments,
                                   CompletionBlock completionBlock);
  void DELETEOAuthRequestUsingJSON(const std::string& urlString, const std::string& kuid,
                                   const nlohmann::json& params, const PVNetworkAttachments& otherAttachments,
                                   CompletionBlock completionBlock);

  // The request with its device signature, body and extra headers; absent for a text that is not
  // an absolute URL. A form body when `isQueryParams`, else JSON.
  std::optional<platform::net::URLRequest> getRequest(const std::string& urlString,
                                                      const nlohmann::json& params,
                                                      const PVNetworkAttachments& otherAttachments,
                                                      bool isQueryParams) const;
  // Sends the request and completes on the main queue; a rejected authorisation is reported to
  // the delegate for `kuid` (none: the request carried no token), and the request fails once the
  // delegate has found whether the session ended.
  void processRequest(const platform::net::URLRequest& request, const std::optional<std::string>& kuid,
                      CompletionBlock completionHandler);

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
  // Sends without a token.
  void sendPlain(const std::string& method, const std::string& urlString, const nlohmann::json& params,
                 const PVNetworkAttachments& otherAttachments, bool isQueryParams,
                 CompletionBlock completionBlock);
  // Sends with the token of `kuid`, or of the current account when absent.
  void sendWithToken(const std::string& method, const std::string& urlString,
                     const std::optional<std::string>& kuid, const nlohmann::json& params,
                     const PVNetworkAttachments& otherAttachments, CompletionBlock completionBlock);
  void getTokenAndContinue(platform::net::URLRequest request, const std::string& kuid, std::string userAgent,
                           CompletionBlock completionBlock);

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
