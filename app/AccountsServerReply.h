#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"

namespace keyvant {

// What an accounts-server reply comes to: the reply object or an error, and whether (and when)
// the account's authorisation counts as rejected.
struct AccountsServerReply {
  enum class AuthenticationFailure {
    none,
    // Reported on the thread the reply arrived on, before the completion is queued.
    beforeCompletion,
    // Reported on the main queue, with the completion queued after it.
    onMainQueue,
  };

  std::optional<nlohmann::json> dictionary;
  std::optional<platform::Error> error;
  AuthenticationFailure authenticationFailure = AuthenticationFailure::none;

  // The server's error shapes, tried in a fixed order. Errors not made by the transport carry the
  // reply's host as their domain, else `fallbackDomain`. `signedWith` is the registration's device
  // token the request was signed with, if it was.
  static AccountsServerReply interpret(const std::optional<platform::Data>& data,
                                       const std::optional<platform::net::HTTPURLResponse>& response,
                                       const std::optional<platform::Error>& error,
                                       const std::string& fallbackDomain,
                                       const std::optional<std::string>& signedWith = std::nullopt);
  // The platform's error for bytes that are not JSON.
  static platform::Error jsonParseError();
  // Whether `error` says only that the reply was not one of the server's shapes (not JSON, or JSON
  // without an error the server named): words for a developer, not for the person.
  static bool isUnreadableReply(const platform::Error& error);
  // `error` as the request's caller gets it once the account's authorisation was refused (by the
  // server, or when no token could be had): the session-expired pop-up speaks for it, so a screen
  // says nothing more of it.
  static platform::Error refusedAuthorisation(platform::Error error);
  static bool isRefusedAuthorisation(const platform::Error& error);
  // The server's refusal of a device-signed request because this phone is no longer one of the
  // account's devices (another of them removed it): said in words of its own, and the account's
  // authorisation counts as rejected.
  static constexpr const char* kPhoneRemovedDescription = "This phone was removed from your account.";
  static bool isPhoneRemoved(const platform::Error& error);
  // The device token of the registration such a refusal names as unknown (the request may be signed
  // with another account's registration on the phone); absent when it names the request's account
  // as having none here.
  static std::optional<std::string> removedRegistration(const platform::Error& error);
  // `error` as the caller gets it when the server took no decision on the request: it was not sent
  // for want of a token, was lost on the way, the server failed (a 5xx status, whatever its body),
  // or its authorisation was refused while the session lives. The same request may go through
  // when tried again.
  static platform::Error unanswered(platform::Error error);
  // Also true of an unreadable reply: the server failed before it answered.
  static bool isUnanswered(const platform::Error& error);
};

}  // namespace keyvant
