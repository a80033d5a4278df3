/*
 * Downloads, replaces and deletes an account's photo over HTTP, with one path under the base that
 * baseURLFor picks for the account. Download and removal first ask the caller's token source, then
 * send their own request through the shared URL session; an upload hands its bytes to
 * PVNetworkManager. Whether a change worked is read from "status_code" in the JSON reply, by
 * uploadOutcome and removalOutcome, while a download goes by the HTTP status.
 */
#include "app/ProfilePhotoTransfer.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/DataCentreAddress.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/UtilityState.h"
#include "app/Utils/IncomingJSON.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/net/URLSession.h"

namespace keyvant {
namespace {

constexpr const char* kPhotoPath = "api/v1/user/self/photo";
constexpr std::int64_t kUploaded = 201;
constexpr std::int64_t kRemoved = 204;
// What a reply without a usable "status_code" counts as.
constexpr std::int64_t kNoStatus = 400;

using TokenUse = std::function<void(const std::string& token, const std::string& baseURL)>;

platform::Error photoError(std::int64_t code, std::string description) {
  return platform::Error::withDescription(UtilityState::currentConfiguration().bundleService(), code,
                                          std::move(description));
}

// The photo server's base for the account's data centre, where the account's token goes.
std::string baseURLFor(const std::optional<std::string>& kuid) {
  const std::string base = PVEnvironment::shared().profilePhotoBaseURL();
  // An account for which no address of its own can be worked out uses the configured base
  // unchanged.
  return DataCentreAddress::forAccount(base, kuid).value_or(base);
}

platform::net::URLRequest photoRequest(const std::string& url, const std::string& method,
                                       const std::string& token) {
  platform::net::URLRequest request(url);
  request.setHTTPMethod(method);
  request.setValue("Kelo-oauthtoken " + token, "Authorization");
  return request;
}

// An answer the request layer took as a success is the photo's only with "status_code" 201.
std::optional<platform::Error> uploadOutcome(const std::optional<nlohmann::json>& reply) {
  if (reply) platform::Console::log("Photo upload: " + platform::JSONText::of(*reply));
  // A missing reply and one without an integer status both leave this empty, which ends as error
  // code 1. A reply with status 500 and message "Full" becomes error 500, "Full".
  const auto status = reply ? IncomingJSON::integer(*reply, "status_code") : std::nullopt;
  if (status == kUploaded) return std::nullopt;
  const auto message = reply ? IncomingJSON::string(*reply, "message") : std::nullopt;
  return photoError(status.value_or(1), message.value_or("Bad response"));
}

// Judges the body alone: text that does not parse gives the JSON parse error, JSON that is not an
// object gives code 1, and an object is judged by its status. An object without a status counts as
// 400, so it fails.
std::optional<platform::Error> removalOutcome(const platform::Data& data) {
  const auto json = platform::BoundedJSON::parse(data);
  if (json.is_discarded()) return AccountsServerReply::jsonParseError();
  if (!json.is_object()) return photoError(1, "Bad response");
  const auto status = IncomingJSON::integer(json, "status_code").value_or(kNoStatus);
  if (status == kUploaded || status == kRemoved) return std::nullopt;
  return photoError(status, IncomingJSON::string(json, "message").value_or("Bad response"));
}

}  // namespace

void ProfilePhotoTransfer::fetch(const TokenSource& tokens, const std::optional<std::string>& kuid,
                                 PhotoCompletion completion) {
  // The handler keeps its own copies of the account and the completion, since the token may arrive
  // after this call has returned.
  tokens(kuid, [kuid, completion = std::move(completion)](std::optional<std::string> token,
                                                          std::optional<platform::Error> error) {
    if (error) platform::Console::log("Photo download: " + error->description());
    // The error is looked at as well as the token, so a token that came with an error is not used.
    if (error || !token) {
      completion(std::nullopt);
      return;
    }
    const auto request = photoRequest(baseURLFor(kuid) + kPhotoPath + "?photo_size=original", "GET", *token);
    platform::net::URLSession::shared()
        ->dataTask(request,
                   [completion](std::optional<platform::Data> data,
                                std::optional<platform::net::HTTPURLResponse> response,
                                std::optional<platform::Error> failure) {
                     // A transport failure, a missing response and a status outside 200 to 299 all
                     // count as failure; 204 passes here but is caught by the check for an empty
                     // body below.
                     const bool succeeded = !failure && response && response->statusCode() >= 200 &&
                                            response->statusCode() < 300;
                     completion(succeeded && data && !data->empty() ? data : std::nullopt);
                   })
        ->resume();
  });
}

void ProfilePhotoTransfer::upload(ChangesUnderWay::Change& change, const std::optional<platform::Data>& jpeg,
                                  ChangeCompletion completion) {
  PVNetworkManager::shared()->PUTOAuthData(
      change, baseURLFor(change.account()) + kPhotoPath, jpeg,
      [completion = std::move(completion)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                           const std::string& kuid) {
        if (error) platform::Console::log("Photo upload: " + error->description());
        // An error from the request layer goes on as it is; only without one is the reply judged,
        // since a request that went through may still carry a refusal in its body.
        completion(error ? std::move(error) : uploadOutcome(reply), kuid);
      });
}

void ProfilePhotoTransfer::remove(ChangesUnderWay::Change& change, const TokenSource& tokens,
                                  UploadCompletion completion) {
  const std::optional<std::string> kuid = change.account();
  // The removal runs on until its answer is handed on.
  completion = [held = change.shared_from_this(), completion = std::move(completion)](
                   std::optional<platform::Error> error) { completion(std::move(error)); };
  tokens(kuid, [kuid, completion = std::move(completion)](std::optional<std::string> token,
                                                          std::optional<platform::Error> error) {
    if (error || !token) {
      // The token source's own error is preferred; the fallback covers an answer with neither
      // token nor error.
      const auto failure = error.value_or(photoError(1, "There is no access token for the account"));
      // The token source may answer on a thread of its own, so the failure is moved to the main
      // queue.
      platform::DispatchQueue::main()->async([completion, failure] { completion(failure); });
      return;
    }
    platform::net::URLSession::shared()
        ->dataTask(photoRequest(baseURLFor(kuid) + kPhotoPath, "DELETE", *token),
                   [completion](std::optional<platform::Data> data, std::optional<platform::net::HTTPURLResponse>,
                                std::optional<platform::Error> failure) {
                     // Handed on straight from the session's callback, without the move to the
                     // main queue that the other answers get; a completion that touches the screen
                     // has to move there itself.
                     if (failure) {
                       completion(std::move(failure));
                       return;
                     }
                     // The outcome is worked out here, before the move, so the main queue does no
                     // parsing. A missing body is judged as empty data.
                     platform::DispatchQueue::main()->async(
                         [completion, outcome = removalOutcome(data.value_or(platform::Data()))] {
                           completion(outcome);
                         });
                   })
        ->resume();
  });
}

}  // namespace keyvant
