/*
 * Sends a refresh token to an accounts server as a form-encoded POST and sorts the reply into
 * granted, refused or failed. The distinction matters to callers: refused speaks against the grant
 * itself, while failed leaves its state unknown. outcomeOf() does the sorting from body and status
 * alone, without the network.
 */
#include "platform/passgate/TokenRefresh.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/URLSession.h"
#include "platform/passgate/PassgateError.h"

namespace platform::passgate {
namespace {

constexpr const char* kTokenPath = "/oauth/v2/token";

std::string formBody(const RefreshGrant& grant) {
  // Characters outside this set are percent-encoded, so a "&", "=" or "+" inside a secret cannot
  // be read as form syntax; "a&b" travels as "a%26b".
  static const CharacterSet kUnreserved = CharacterSet::alphanumerics().adding("-._~");
  std::string scope;
  for (const auto& each : grant.scopes) scope += (scope.empty() ? "" : ",") + each;
  std::string body;
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"grant_type", "refresh_token"},
                                    {"client_id", grant.clientID},
                                    {"client_secret", grant.clientSecret},
                                    {"refresh_token", grant.refreshToken},
                                    {"scope", scope}}) {
    body += (body.empty() ? "" : "&") + std::string(name) + "=" + PercentEncoding::encode(value, kUnreserved);
  }
  return body;
}

RefreshOutcome failed(std::string description) {
  return {RefreshOutcome::Kind::failed,
          {},
          0,
          PassgateError::make(PassgateError::badResponse, std::move(description))};
}

}  // namespace

RefreshOutcome TokenRefresh::outcomeOf(const std::optional<Data>& body, int statusCode) {
  // Without a body this is a null value, which fails each is_object() test below, leaving the
  // status to decide.
  const auto json = body ? BoundedJSON::parse(*body) : nlohmann::json();
  // A lifetime past the longest, or below zero, is no answer to go by: the expiry would not fit the
  // clock's range.
  const auto lifetime = json.is_object() ? json.value("expires_in", nlohmann::json()) : nlohmann::json();
  // A usable token is taken whatever the status. A lifetime that is missing, a fraction or a
  // string such as "3600" does not pass the unsigned test, and the reply is then judged by its
  // status.
  if (json.is_object() && json.contains("access_token") && json["access_token"].is_string() &&
      lifetime.is_number_unsigned() && lifetime.get<std::uint64_t>() <= kLongestLifetimeMilliseconds) {
    return {RefreshOutcome::Kind::granted, json["access_token"].get<std::string>(),
            lifetime.get<std::int64_t>(), std::nullopt};
  }
  // Only the token endpoint's own refusals count: a 404 or 5xx says nothing about the grant.
  if (statusCode == 400 || statusCode == 401) {
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    const bool named = json.is_object() && json.contains("error") && json["error"].is_string();
    return {RefreshOutcome::Kind::refused,
            {},
            0,
            PassgateError::make(PassgateError::grantRefused,
                                named ? json["error"].get<std::string>() : "invalid_grant")};
  }
  return failed("Bad response");
}

void TokenRefresh::send(const RefreshGrant& grant, Completion completion) {
  net::URLRequest request(grant.accountsBaseURL + kTokenPath);
  request.setHTTPMethod("POST");
  request.setValue("application/x-www-form-urlencoded", "Content-Type");
  request.setHTTPBody(dataFromString(formBody(grant)));
  net::URLSession::shared()
      ->dataTask(request,
                 [completion = std::move(completion)](std::optional<Data> data,
                                                      std::optional<net::HTTPURLResponse> response,
                                                      std::optional<Error> error) {
                   if (error) {
                     completion({RefreshOutcome::Kind::failed, {}, 0, std::move(error)});
                     return;
                   }
                   // With no HTTP response the status is 0, which matches neither 400 nor 401 and
                   // so cannot count as a refusal.
                   completion(outcomeOf(data, response ? response->statusCode() : 0));
                 })
      ->resume();
}

}  // namespace platform::passgate
