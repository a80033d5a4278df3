/*
 * Sorts an accounts-server reply into a dictionary or an error, and says when a rejected
 * authorisation is to be reported. A transport error comes first, then missing data, then bytes
 * that do not parse or are no object. An object goes on to `interpretObject`, which tries the
 * known shapes in order and takes the first that fits. Further facts about a failure travel with
 * the error as marker keys in its userInfo, set here and read back by the matching test methods.
 */
#include "app/AccountsServerReply.h"

#include <cctype>
#include <charconv>

#include "app/Utils/IncomingJSON.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/URL.h"

namespace keyvant {
namespace {

constexpr const char* kBadResponse = "Bad response";
constexpr const char* kParseErrorDomain = "NSCocoaErrorDomain";
constexpr int kParseErrorCode = 3840;
constexpr int kUnauthorized = 401;
constexpr std::int64_t kInvalidTokenCode = 221;
// The server found the signature's time too far from its own: the phone's clock is off.
constexpr std::int64_t kStaleNonceCode = 116;
constexpr const char* kWrongPhoneTime = "This phone's date and time are wrong";
// Marks an error whose request the account's refused authorisation ended.
constexpr const char* kRefusedAuthorisationKey = "PVRefusedAuthorisation";
// Marks an error whose request the server took no decision on.
constexpr const char* kUnansweredKey = "PVUnanswered";
// Marks an error that says this phone is no longer a device of the account.
constexpr const char* kPhoneRemovedKey = "PVPhoneRemoved";
// The registration such an error names as unknown, by its device token.
constexpr const char* kRemovedRegistrationKey = "PVRemovedRegistration";
constexpr int kForbidden = 403;
// The server finds no registration of the account for the signing phone: the device token names
// none ("Unknown device"), or the phone's registration of another account speaks for one it no
// longer has ("Device of another account").
constexpr std::int64_t kUnknownDeviceCode = 112;
constexpr std::int64_t kOtherAccountsDeviceCode = 115;

using Failure = AccountsServerReply::AuthenticationFailure;

AccountsServerReply success(nlohmann::json dictionary) {
  return {std::move(dictionary), std::nullopt, Failure::none};
}

AccountsServerReply failure(platform::Error error, Failure authenticationFailure = Failure::none) {
  return {std::optional<nlohmann::json>{}, std::move(error), authenticationFailure};
}

// The fallback covers a missing response, a URL that does not parse and one without a host.
std::string domainOf(const std::optional<platform::net::HTTPURLResponse>& response,
                     const std::string& fallback) {
  const auto url = response ? platform::URL::make(response->url()) : std::nullopt;
  const auto host = url ? url->host() : std::nullopt;
  return host && !host->empty() ? *host : fallback;
}

bool isServerFailure(int httpStatus) { return httpStatus >= 500 && httpStatus < 600; }

// An empty array is refused, which is what lets `errorListError` call front() on the list.
bool isListOfObjects(const nlohmann::json& value) {
  if (!value.is_array() || value.empty()) return false;
  for (const auto& element : value) {
    if (!element.is_object()) return false;
  }
  return true;
}

// The digits of a code such as "Z221", read as a number; absent when there are none or too many.
std::optional<std::int64_t> digitsOf(const std::string& code) {
  std::string digits;
  // Digits are joined wherever they stand, so "Z221" gives 221 and "A1B2" gives 12.
  for (const char c : code) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  std::int64_t value = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A run too long for 64 bits makes from_chars report out_of_range, so the code counts as absent
  // rather than cut short.
  if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

platform::Error errorListError(const nlohmann::json& reply, std::int64_t statusCode,
                               const std::string& domain) {
  const auto& first = reply["errors"].front();
  // The code stays 0 when no code text is found; text without usable digits takes the reply's
  // status instead, so "denied" in a 403 reply gives 403.
  std::int64_t code = 0;
  if (const auto text = IncomingJSON::string(first, "code")) code = digitsOf(*text).value_or(statusCode);
  // The server's own message is dropped here; the code stays, so callers can still tell the case.
  if (code == kStaleNonceCode) return platform::Error::withDescription(domain, code, kWrongPhoneTime);
  return platform::Error::withDescription(
      domain, code, IncomingJSON::string(first, "message").value_or("An error occured"));
}

nlohmann::json headerFields(const platform::net::HTTPURLResponse& response) {
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : response.allHeaderFields().fields()) headers[name] = value;
  return headers;
}

// The server no longer counts this phone among the account's devices; absent for any other error.
std::optional<platform::Error> phoneRemoved(std::int64_t statusCode, const platform::Error& error,
                                            const std::optional<std::string>& signedWith) {
  // Both must fit: status_code 403 and code 112 or 115. The same code under another status stays
  // an ordinary error.
  if (statusCode != kForbidden || (error.code != kUnknownDeviceCode && error.code != kOtherAccountsDeviceCode)) {
    return std::nullopt;
  }
  auto removed = platform::Error::withDescription(error.domain, error.code,
                                                  AccountsServerReply::kPhoneRemovedDescription);
  removed.userInfo[kPhoneRemovedKey] = "1";
  // For 115 no token is recorded, nor for 112 when the caller passed none, so
  // `removedRegistration` then answers absent.
  if (error.code == kUnknownDeviceCode && signedWith) removed.userInfo[kRemovedRegistrationKey] = *signedWith;
  return removed;
}

AccountsServerReply interpretObject(nlohmann::json reply,
                                    const std::optional<platform::net::HTTPURLResponse>& response,
                                    const std::string& domain, const std::optional<std::string>& signedWith) {
  // Added before the shapes are tried, so a success carries the headers too; a body field called
  // "Headers" is overwritten.
  if (response) reply["Headers"] = headerFields(*response);
  // This is the status the body states; the HTTP status is consulted only in the last step of this
  // function.
  const auto statusCode = IncomingJSON::integer(reply, "status_code");
  if (reply.contains("errors") && isListOfObjects(reply["errors"]) && statusCode) {
    auto error = errorListError(reply, *statusCode, domain);
    // Tested before the 401 check because a removed phone also counts as a rejected authorisation,
    // though its status is 403.
    if (auto removed = phoneRemoved(*statusCode, error, signedWith)) {
      return failure(std::move(*removed), Failure::onMainQueue);
    }
    // Either sign is enough: a body with status_code 400 and first code "Z221" gives 221 and is
    // reported on the main queue like a 401.
    const bool rejected = *statusCode == kUnauthorized || error.code == kInvalidTokenCode;
    return failure(std::move(error), rejected ? Failure::onMainQueue : Failure::none);
  }
  if (const auto message = IncomingJSON::string(reply, "error")) {
    return failure(platform::Error::withDescription(domain, 1, *message));
  }
  // Here 204 passes as success when the body states it, which the HTTP check below does not allow.
  if (IncomingJSON::string(reply, "resource_name") && statusCode) {
    if (*statusCode == 200 || *statusCode == 201 || *statusCode == 204) return success(std::move(reply));
    return failure(platform::Error::withDescription(
        domain, *statusCode, IncomingJSON::string(reply, "message").value_or("An error occurred.")));
  }
  // With no response the status is 0, so an object of no known shape fails.
  const int httpStatus = response ? response->statusCode() : 0;
  if (httpStatus == 200 || httpStatus == 201) return success(std::move(reply));
  return failure(platform::Error::withDescription(domain, 1, kBadResponse));
}

}  // namespace

platform::Error AccountsServerReply::jsonParseError() {
  return platform::Error::withDescription(
      kParseErrorDomain, kParseErrorCode,
      "The data couldn't be read because it isn't in the correct format.");
}

bool AccountsServerReply::isUnreadableReply(const platform::Error& error) {
  const bool notJSON = error.domain == kParseErrorDomain && error.code == kParseErrorCode;
  // The domain cannot tell here, as it varies with the host, so the code and the fixed text
  // together serve as the mark.
  return notJSON || (error.code == 1 && error.localizedDescription() == kBadResponse);
}

platform::Error AccountsServerReply::refusedAuthorisation(platform::Error error) {
  // Only the key's presence is tested; the value is not read.
  error.userInfo[kRefusedAuthorisationKey] = "1";
  return error;
}

bool AccountsServerReply::isRefusedAuthorisation(const platform::Error& error) {
  return error.userInfo.contains(kRefusedAuthorisationKey);
}

bool AccountsServerReply::isPhoneRemoved(const platform::Error& error) {
  return error.userInfo.contains(kPhoneRemovedKey);
}

std::optional<std::string> AccountsServerReply::removedRegistration(const platform::Error& error) {
  const auto found = error.userInfo.find(kRemovedRegistrationKey);
  return found == error.userInfo.end() ? std::nullopt : std::optional<std::string>(found->second);
}

platform::Error AccountsServerReply::unanswered(platform::Error error) {
  error.userInfo[kUnansweredKey] = "1";
  return error;
}

bool AccountsServerReply::isUnanswered(const platform::Error& error) {
  return error.userInfo.contains(kUnansweredKey) || isUnreadableReply(error);
}

AccountsServerReply AccountsServerReply::interpret(
    const std::optional<platform::Data>& data, const std::optional<platform::net::HTTPURLResponse>& response,
    const std::optional<platform::Error>& error, const std::string& fallbackDomain,
    const std::optional<std::string>& signedWith) {
  // A transport error settles the outcome even when data came with it.
  if (error) return failure(unanswered(*error));
  const std::string domain = domainOf(response, fallbackDomain);
  if (!data) return failure(platform::Error::withDescription(domain, 1, kBadResponse));
  const bool unauthorized = response && response->statusCode() == kUnauthorized;
  // Used only for bodies that are not a JSON object; in an object, status_code and the error code
  // decide.
  const auto unauthorizedFailure = unauthorized ? Failure::beforeCompletion : Failure::none;

  auto json = platform::BoundedJSON::parse(*data);
  if (json.is_discarded()) {
    return failure(jsonParseError(), unauthorizedFailure);
  }
  if (!json.is_object()) {
    const std::string urlText = response ? response->url() : fallbackDomain;
    return failure(platform::Error::withDescription(urlText, 1, kBadResponse), unauthorizedFailure);
  }
  auto interpreted = interpretObject(std::move(json), response, domain, signedWith);
  // A server that failed took no decision, whatever words its reply carries.
  if (interpreted.error && response && isServerFailure(response->statusCode())) {
    // HTTP 503 with {"error": "busy"} comes out as code 1 with the text "busy", now marked so that
    // `isUnanswered` is true. The authentication failure found earlier is left as it is.
    interpreted.error = unanswered(std::move(*interpreted.error));
  }
  return interpreted;
}

}  // namespace keyvant
