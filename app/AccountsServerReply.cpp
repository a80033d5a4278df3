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

using Failure = AccountsServerReply::AuthenticationFailure;

AccountsServerReply success(nlohmann::json dictionary) {
  return {std::move(dictionary), std::nullopt, Failure::none};
}

AccountsServerReply failure(platform::Error error, Failure authenticationFailure = Failure::none) {
  return {std::optional<nlohmann::json>{}, std::move(error), authenticationFailure};
}

std::string domainOf(const std::optional<platform::net::HTTPURLResponse>& response,
                     const std::string& fallback) {
  const auto url = response ? platform::URL::make(response->url()) : std::nullopt;
  const auto host = url ? url->host() : std::nullopt;
  return host && !host->empty() ? *host : fallback;
}

bool isServerFailure(int httpStatus) { return httpStatus >= 500 && httpStatus < 600; }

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
  for (const char c : code) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  std::int64_t value = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || status != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

platform::Error errorListError(const nlohmann::json& reply, std::int64_t statusCode,
                               const std::string& domain) {
  const auto& first = reply["errors"].front();
  std::int64_t code = 0;
  if (const auto text = IncomingJSON::string(first, "code")) code = digitsOf(*text).value_or(statusCode);
  if (code == kStaleNonceCode) return platform::Error::withDescription(domain, code, kWrongPhoneTime);
  return platform::Error::withDescription(
      domain, code, IncomingJSON::string(first, "message").value_or("An error occured"));
}

nlohmann::json headerFields(const platform::net::HTTPURLResponse& response) {
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : response.allHeaderFields().fields()) headers[name] = value;
  return headers;
}

AccountsServerReply interpretObject(nlohmann::json reply,
                                    const std::optional<platform::net::HTTPURLResponse>& response,
                                    const std::string& domain) {
  if (response) reply["Headers"] = headerFields(*response);
  const auto statusCode = IncomingJSON::integer(reply, "status_code");
  if (reply.contains("errors") && isListOfObjects(reply["errors"]) && statusCode) {
    auto error = errorListError(reply, *statusCode, domain);
    const bool rejected = *statusCode == kUnauthorized || error.code == kInvalidTokenCode;
    return failure(std::move(error), rejected ? Failure::onMainQueue : Failure::none);
  }
  if (const auto message = IncomingJSON::string(reply, "error")) {
    return failure(platform::Error::withDescription(domain, 1, *message));
  }
  if (IncomingJSON::string(reply, "resource_name") && statusCode) {
    if (*statusCode == 200 || *statusCode == 201 || *statusCode == 204) return success(std::move(reply));
    return failure(platform::Error::withDescription(
        domain, *statusCode, IncomingJSON::string(reply, "message").value_or("An error occurred.")));
  }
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
  return notJSON || (error.code == 1 && error.localizedDescription() == kBadResponse);
}

platform::Error AccountsServerReply::refusedAuthorisation(platform::Error error) {
  error.userInfo[kRefusedAuthorisationKey] = "1";
  return error;
}

bool AccountsServerReply::isRefusedAuthorisation(const platform::Error& error) {
  return error.userInfo.contains(kRefusedAuthorisationKey);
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
    const std::optional<platform::Error>& error, const std::string& fallbackDomain) {
  if (error) return failure(unanswered(*error));
  const std::string domain = domainOf(response, fallbackDomain);
  if (!data) return failure(platform::Error::withDescription(domain, 1, kBadResponse));
  const bool unauthorized = response && response->statusCode() == kUnauthorized;
  const auto unauthorizedFailure = unauthorized ? Failure::beforeCompletion : Failure::none;

  auto json = platform::BoundedJSON::parse(*data);
  if (json.is_discarded()) {
    return failure(jsonParseError(), unauthorizedFailure);
  }
  if (!json.is_object()) {
    const std::string urlText = response ? response->url() : fallbackDomain;
    return failure(platform::Error::withDescription(urlText, 1, kBadResponse), unauthorizedFailure);
  }
  auto interpreted = interpretObject(std::move(json), response, domain);
  // A server that failed took no decision, whatever words its reply carries.
  if (interpreted.error && response && isServerFailure(response->statusCode())) {
    interpreted.error = unanswered(std::move(*interpreted.error));
  }
  return interpreted;
}

}  // namespace keyvant
