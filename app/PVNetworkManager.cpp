/*
 * Sends HTTP requests and turns their answers into a dictionary or an error, handed to the
 * completion on the main queue. getRequest builds each request with its signature, body and
 * headers. sendPlain sends it as it is; sendWithToken first has getTokenAndContinue ask the
 * authentication delegate for the account's OAuth token, so a delegate must be set before such a
 * call. Both paths end in processRequest, which has AccountsServerReply interpret the answer and
 * takes authorisation failures to the delegate before the caller hears of them. The mutex guards
 * the delegate and the last nonce.
 */
#include "app/PVNetworkManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/AccountsServerReply.h"
#include "app/DeviceKeyPair.h"
#include "app/PVUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/URLExtension.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"
#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Application.h"

namespace keyvant {
namespace {

constexpr const char* kBadResponseMessage = "Bad response";

platform::Guarded<std::shared_ptr<PVNetworkManager>>& sharedSlot() {
  static platform::Guarded<std::shared_ptr<PVNetworkManager>> slot;
  return slot;
}

std::string fallbackDomain() { return PVUtil::shared()->appConfig().bundleService(); }

// Queues even when already on the main queue, so a caller there gets its completion only after its
// own call has returned. The lambda is mutable so that the reply and the error can be moved out of
// it.
void completeOnMain(PVNetworkManager::CompletionBlock completion, std::optional<nlohmann::json> dictionary,
                    std::optional<platform::Error> error) {
  platform::DispatchQueue::main()->async(
      [completion = std::move(completion), dictionary = std::move(dictionary),
       error = std::move(error)]() mutable { completion(std::move(dictionary), std::move(error)); });
}

void failOnMain(PVNetworkManager::CompletionBlock completion, platform::Error error) {
  completeOnMain(std::move(completion), std::optional<nlohmann::json>{}, std::move(error));
}

// Tells the delegate that the account's authorisation failed and, once it has checked the session,
// fails the request: marked as refused when the session ended (its pop-up speaks for it), else as
// unanswered, for the caller to say as its own failure.
void failAuthorisation(const std::shared_ptr<AuthenticationProtocol>& delegate, const platform::Error& error,
                       const std::optional<std::string>& kuid, PVNetworkManager::CompletionBlock completion) {
  delegate->authenticationFailed(error, kuid, [error, completion = std::move(completion)](bool sessionEnded) {
    failOnMain(completion, sessionEnded ? AccountsServerReply::refusedAuthorisation(error)
                                        : AccountsServerReply::unanswered(error));
  });
}

// A change's request fails this way once the change has ended: it is not sent.
platform::Error changeEnded() { return AccountsClientSupport::notSent("The change has ended already"); }

// The completion, holding the change it answers: the change runs on until its answer is handed on.
PVNetworkManager::CompletionBlock whileRunning(PVNetworkManager::Change* change,
                                               PVNetworkManager::CompletionBlock completion) {
  // Reads have no change to hold. Otherwise the captured shared_ptr keeps the change alive for as
  // long as the completion exists, so a path that sent without this wrapper could let the change
  // end while its request is still out.
  if (!change) return completion;
  return [held = change->shared_from_this(), completion = std::move(completion)](
             std::optional<nlohmann::json> dictionary, std::optional<platform::Error> error) {
    completion(std::move(dictionary), std::move(error));
  };
}

// The device signature: the query carries the given device token, the signature covers the
// push token stored for the extension and the app alike, unless the request names another.
void sign(platform::net::URLRequest& request, const std::string& deviceToken,
          const std::optional<std::string>& pushToken, std::int64_t nonceMilliseconds) {
  const std::string nonce = std::to_string(nonceMilliseconds);
  std::string url = URLExtension::appending(request.url(), "device_token", deviceToken);
  request.setURL(URLExtension::appending(url, "nonce", nonce));

  auto keyPair = DeviceKeyPair::configured(PVUtil::shared()->appConfig());
  // The push token is the one passed in, else the one PVUtil holds, else empty. A push token abc
  // and nonce 5001 give the signed text "abc:5001", with the same nonce string as in the query.
  const std::string signedText =
      pushToken.value_or(PVUtil::shared()->deviceToken().value_or("")) + ":" + nonce;
  const auto signature = keyPair.getSignatureBytes(platform::dataFromString(signedText));
  request.setValue("Kelo-device " + platform::Base64::encode(signature), "K-Authorization");
}

// The device token the request is signed with: its "device_token" query item.
std::optional<std::string> signingRegistration(const platform::net::URLRequest& request) {
  // Reads back what sign put in the address. A request without that item, or an address that
  // cannot be split into parts, gives nullopt.
  const auto components = platform::URLComponents::make(request.url());
  const auto items = components ? components->queryItems() : std::nullopt;
  if (!items) return std::nullopt;
  for (const auto& item : *items) {
    if (item.name == "device_token") return item.value;
  }
  return std::nullopt;
}

// A text of the parameters' plain values: no quoting, no escaping.
std::string plainText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return platform::JSONText::of(value);
}

// Characters outside ASCII become "?", one per character, as a lossy conversion does.
std::string lossyASCII(const std::string& text) {
  std::string ascii;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 80 to BF continue a UTF-8 character and are dropped, so only its first byte leaves a
    // mark: "é" is C3 A9, where C3 gives "?" and A9 nothing, and "José" becomes "Jos?".
    if (byte < 0x80) {
      ascii.push_back(c);
    } else if ((byte & 0xC0) != 0x80) {
      ascii.push_back('?');
    }
  }
  return ascii;
}

}  // namespace

// Created on first use under the slot's guard, so two threads asking at once get the same
// instance. It has to live in a shared_ptr, because the sending methods call shared_from_this.
std::shared_ptr<PVNetworkManager> PVNetworkManager::shared() {
  return sharedSlot().with([](std::shared_ptr<PVNetworkManager>& instance) {
    if (!instance) {
      instance = std::make_shared<PVNetworkManager>(PrivateTag());
    }
    return instance;
  });
}

// The next call to shared() makes a new manager with its own delegate slot and last nonce;
// requests under way hold on to the old one until they finish.
void PVNetworkManager::resetShared() { sharedSlot().set(nullptr); }

// Hands out a copy of the pointer, so the lock is released before the caller uses the delegate,
// and the delegate stays alive meanwhile.
std::shared_ptr<AuthenticationProtocol> PVNetworkManager::authenticationDelegate() const {
  std::lock_guard lock(mutex_);
  return authenticationDelegate_;
}

void PVNetworkManager::setAuthenticationDelegate(std::shared_ptr<AuthenticationProtocol> delegate) {
  std::lock_guard lock(mutex_);
  authenticationDelegate_ = std::move(delegate);
}

void PVNetworkManager::POSTusingQuery(Change& change, const std::string& urlString, const nlohmann::json& params,
                                      const PVNetworkAttachments& otherAttachments,
                                      CompletionBlock completionBlock) {
  sendPlain(&change, "POST", urlString, params, otherAttachments, true, std::move(completionBlock));
}

void PVNetworkManager::POSTJSON(Change& change, const std::string& urlString, const nlohmann::json& params,
                                const PVNetworkAttachments& otherAttachments,
                                CompletionBlock completionBlock) {
  sendPlain(&change, "POST", urlString, params, otherAttachments, false, std::move(completionBlock));
}

void PVNetworkManager::GETJSON(const std::string& urlString, const nlohmann::json& params,
                               const PVNetworkAttachments& otherAttachments,
                               CompletionBlock completionBlock) {
  sendPlain(nullptr, "GET", urlString, params, otherAttachments, false, std::move(completionBlock));
}

// getRequest runs before sendWithToken checks the change, so a signed request takes its nonce even
// when the change has ended and nothing is sent.
void PVNetworkManager::POSTOAuthRequestUsingJSON(Change& change, const std::string& urlString,
                                                 const nlohmann::json& params,
                                                 const PVNetworkAttachments& otherAttachments,
                                                 AccountCompletion completionBlock) {
  sendWithToken(&change, "POST", getRequest(urlString, params, otherAttachments, false), change.account(),
                std::move(completionBlock));
}

void PVNetworkManager::PUTOAuthJSONRequest(Change& change, const std::string& urlString,
                                           const nlohmann::json& params,
                                           const PVNetworkAttachments& otherAttachments,
                                           AccountCompletion completionBlock) {
  sendWithToken(&change, "PUT", getRequest(urlString, params, otherAttachments, false), change.account(),
                std::move(completionBlock));
}

// No attachments are passed, so this request carries the account's OAuth token but no device
// signature. The body is set here as raw bytes, since getRequest builds bodies only from JSON
// values.
void PVNetworkManager::PUTOAuthData(Change& change, const std::string& urlString,
                                    const std::optional<platform::Data>& body, AccountCompletion completionBlock) {
  auto request = getRequest(urlString, nullptr, {}, false);
  if (request) request->setHTTPBody(body);
  sendWithToken(&change, "PUT", std::move(request), change.account(), std::move(completionBlock));
}

void PVNetworkManager::GETOAuthRequest(const std::string& urlString, const std::string& kuid,
                                       const PVNetworkAttachments& otherAttachments,
                                       AccountCompletion completionBlock) {
  sendWithToken(nullptr, "GET", getRequest(urlString, nullptr, otherAttachments, false), kuid,
                std::move(completionBlock));
}

void PVNetworkManager::DELETEOAuthRequestUsingJSON(Change& change, const std::string& urlString,
                                                   const nlohmann::json&,
                                                   const PVNetworkAttachments& otherAttachments,
                                                   AccountCompletion completionBlock) {
  sendWithToken(&change, "DELETE", getRequest(urlString, nullptr, otherAttachments, false), change.account(),
                std::move(completionBlock));
}

void PVNetworkManager::sendPlain(Change* change, const std::string& method, const std::string& urlString,
                                 const nlohmann::json& params, const PVNetworkAttachments& otherAttachments,
                                 bool isQueryParams, CompletionBlock completionBlock) {
  // An ended change fails before the request is built, so no nonce is taken for it.
  if (change && !change->isRunning()) return failOnMain(std::move(completionBlock), changeEnded());
  auto request = getRequest(urlString, params, otherAttachments, isQueryParams);
  if (!request) {
    failOnMain(std::move(completionBlock), AccountsClientSupport::error(kBadResponseMessage));
    return;
  }
  request->setHTTPMethod(method);
  // No account goes along, so an authorisation failure reaches the delegate without one.
  processRequest(*request, std::nullopt, whileRunning(change, std::move(completionBlock)));
}

void PVNetworkManager::sendWithToken(Change* change, const std::string& method,
                                     std::optional<platform::net::URLRequest> request, const std::string& kuid,
                                     AccountCompletion completionBlock) {
  // The account is bound in first, so the failures below report the same kuid as a real answer
  // would.
  CompletionBlock completion = [kuid, completionBlock = std::move(completionBlock)](
                                   std::optional<nlohmann::json> dictionary, std::optional<platform::Error> error) {
    completionBlock(std::move(dictionary), std::move(error), kuid);
  };
  if (change && !change->isRunning()) return failOnMain(std::move(completion), changeEnded());
  if (!request) {
    failOnMain(std::move(completion), AccountsClientSupport::error(kBadResponseMessage));
    return;
  }
  // The platform lets a DELETE carry no body: it goes as a POST the server reads as a DELETE.
  if (method == "DELETE") {
    request->setHTTPMethod("POST");
    request->setValue("DELETE", "X-HTTP-Method-Override");
  } else {
    request->setHTTPMethod(method);
  }
  if (kuid.empty()) {
    failOnMain(std::move(completion), AccountsClientSupport::notSent("No account is signed in"));
    return;
  }
  if (!authenticationDelegate()) return;
  // The user agent is built now, in the caller's context, and carried along, since the token may
  // arrive later and on another queue.
  getTokenAndContinue(std::move(*request), kuid, getUserAgent(), whileRunning(change, std::move(completion)));
}

void PVNetworkManager::getTokenAndContinue(platform::net::URLRequest request, const std::string& kuid,
                                           std::string userAgent, CompletionBlock completionBlock) {
  // The delegate asked for the token is also the one told of its failure, even if another has been
  // set since. The captured self keeps the manager alive until the token arrives.
  const auto delegate = authenticationDelegate();
  delegate->getOAuthToken(
      kuid, [self = shared_from_this(), delegate, request = std::move(request), kuid,
             userAgent = std::move(userAgent), completionBlock = std::move(completionBlock)](
                std::optional<std::string> token, std::optional<platform::Error> error) mutable {
        // The callback may run on whatever queue the delegate uses, so the failure moves to the
        // main queue before the delegate is called again. The error is looked at before the token:
        // with both given, the error wins.
        if (error) {
          platform::DispatchQueue::main()->async([delegate, error = *error, kuid, completionBlock] {
            failAuthorisation(delegate, error, kuid, completionBlock);
          });
          return;
        }
        if (!token) {
          failOnMain(std::move(completionBlock), AccountsClientSupport::error(kBadResponseMessage));
          return;
        }
        request.setValue("Kelo-oauthtoken " + *token, "Authorization");
        request.setValue(userAgent, "User-Agent");
        self->processRequest(request, kuid, std::move(completionBlock));
      });
}

// Gives the current time in milliseconds, moved on when that would repeat a nonce. With the last
// nonce at 5000, a clock at 5000 or 4500 gives 5001 and a clock at 5200 gives 5200; a clock at
// 4000, a full 1000 behind, is followed and gives 4000.
std::int64_t PVNetworkManager::nextNonce() const {
  const auto now = PVUtil::shared()->currentTimeMillis();
  // The clock is read before the lock is taken, so a thread may arrive with a slightly older time
  // than the last nonce; the comparison below still steps past it.
  std::lock_guard lock(mutex_);
  // Only requests signed within one millisecond run ahead of the clock, and never far; a clock set
  // back further than that is followed.
  constexpr std::int64_t kLeadMilliseconds = 1000;
  const bool taken = lastNonce_ >= now && lastNonce_ - now < kLeadMilliseconds;
  lastNonce_ = taken ? lastNonce_ + 1 : now;
  return lastNonce_;
}

// Signs first, which rewrites the address, then adds the body, and sets the attached headers last,
// after the signature and Content-Length. Only an address that does not parse gives nullopt; a
// missing device token or body just leaves that part out.
std::optional<platform::net::URLRequest> PVNetworkManager::getRequest(
    const std::string& urlString, const nlohmann::json& params, const PVNetworkAttachments& otherAttachments,
    bool isQueryParams) const {
  if (!platform::URL::make(urlString)) return std::nullopt;
  platform::net::URLRequest request(urlString, platform::net::URLRequestCachePolicy::useProtocolCachePolicy,
                                    std::chrono::seconds(60));
  const auto sensitiveData = otherAttachments.find(PVNetworkParams::sensitiveData);
  // A request is signed only when the attachments hold a device token as a string under
  // sensitiveData; a string under signingPushToken then takes the place of the stored push token.
  if (sensitiveData != otherAttachments.end() && sensitiveData->second.is_string()) {
    const auto pushToken = otherAttachments.find(PVNetworkParams::signingPushToken);
    sign(request, sensitiveData->second.get<std::string>(),
         pushToken != otherAttachments.end() && pushToken->second.is_string()
             ? std::optional(pushToken->second.get<std::string>())
             : std::nullopt,
         nextNonce());
  }
  // Parameters that are not an object, such as the nullptr a GET passes, give neither a body nor a
  // Content-Length; an empty object still gives a body.
  if (auto body = isQueryParams ? getParamsData(params) : getJSONData(params)) {
    request.setValue(std::to_string(body->size()), "Content-Length");
    request.setHTTPBody(std::move(body));
  }
  const auto headers = otherAttachments.find(PVNetworkParams::headers);
  // All or nothing: one header whose value is not a string makes the whole set be skipped, which
  // also keeps get<std::string>() below from throwing.
  if (headers != otherAttachments.end() && headers->second.is_object() &&
      std::all_of(headers->second.begin(), headers->second.end(),
                  [](const auto& value) { return value.is_string(); })) {
    for (const auto& [name, value] : headers->second.items())
      request.setValue(value.template get<std::string>(), name);
  }
  return request;
}

void PVNetworkManager::processRequest(const platform::net::URLRequest& request,
                                      const std::optional<std::string>& kuid,
                                      CompletionBlock completionHandler) {
  // The domain and the signing token are read before the task starts, so the reply is judged by
  // what this request was sent with. The delegate is looked up only when the answer arrives.
  platform::net::URLSession::shared()
      ->dataTask(
          request,
          [self = shared_from_this(), kuid, domain = fallbackDomain(), signedWith = signingRegistration(request),
           completionHandler = std::move(completionHandler)](
              std::optional<platform::Data> data, std::optional<platform::net::HTTPURLResponse> response,
              std::optional<platform::Error> error) mutable {
            auto reply = AccountsServerReply::interpret(data, response, error, domain, signedWith);
            const auto delegate = self->authenticationDelegate();
            using Failure = AccountsServerReply::AuthenticationFailure;
            // Without an authentication failure, a delegate to tell or an error to pass on, the
            // reply goes straight to the caller.
            if (reply.authenticationFailure == Failure::none || !delegate || !reply.error) {
              completeOnMain(std::move(completionHandler), std::move(reply.dictionary),
                             std::move(reply.error));
              return;
            }
            // This kind is told to the delegate at once, on the queue the session calls back on;
            // the other kind below waits its turn on the main queue. In both, the caller's
            // completion is held until the delegate has answered.
            if (reply.authenticationFailure == Failure::beforeCompletion) {
              failAuthorisation(delegate, *reply.error, kuid, std::move(completionHandler));
              return;
            }
            platform::DispatchQueue::main()->async(
                [delegate, kuid, error = std::move(*reply.error), completionHandler = std::move(completionHandler)] {
                  failAuthorisation(delegate, error, kuid, completionHandler);
                });
          })
      ->resume();
}

std::optional<std::string> PVNetworkManager::replyHeader(const nlohmann::json& dictionary,
                                                         std::string_view name) {
  // The contains check must come before the lookup: on a const json, operator[] with a missing key
  // is undefined behaviour.
  if (!dictionary.is_object() || !dictionary.contains("Headers") || !dictionary["Headers"].is_object()) {
    return std::nullopt;
  }
  for (const auto& [field, value] : dictionary["Headers"].items()) {
    if (platform::net::HTTPHeaderFields::namesEqual(field, name) && value.is_string()) {
      return value.get<std::string>();
    }
  }
  return std::nullopt;
}

// An nlohmann object walks its keys in sorted order, so {"b": 1, "a": true} becomes "a=true&b=1";
// the separator goes before each pair but the first.
std::optional<platform::Data> PVNetworkManager::getParamsData(const nlohmann::json& param) {
  if (!param.is_object()) return std::nullopt;
  std::string text;
  for (const auto& [key, value] : param.items()) {
    text += (text.empty() ? "" : "&") + key + "=" + plainText(value);
  }
  return platform::dataFromString(lossyASCII(text));
}

std::optional<platform::Data> PVNetworkManager::getJSONData(const nlohmann::json& param) {
  if (!param.is_object()) return std::nullopt;
  // Bodies carry what the person typed (a profile's names): bytes that are not UTF-8 go as U+FFFD.
  return platform::dataFromString(platform::JSONText::of(param));
}

std::string PVNetworkManager::getUserAgent() {
  // The model name goes into a header value, so the reserved characters listed here and the space
  // are percent-encoded: a comma becomes %2C. The set is built once and reused.
  static const auto kAllowed = platform::CharacterSet().inverted().removing("!*'\"();:@&=+$,/?%#[] ");
  const auto& device = platform::ui::Application::shared().device();
  const auto util = PVUtil::shared();
  const std::string modelName = UIDeviceExtension::modelName();
  return "KeloKeyvant/" + util->appVersion() + "_b_" + util->buildVersion() + " (iOS " +
         device.systemVersion + "; Apple " + platform::PercentEncoding::encode(modelName, kAllowed) +
         "; KC_iOS " + device.model + " Extension";
}

}  // namespace keyvant
