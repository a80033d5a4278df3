/*
 * Asks the store's lookup service for the running app's entry and hands its page address to a
 * completion. The request is built from a replaceable, guarded endpoint and the escaped bundle id,
 * and the answer passes through trackViewUrlOf, which turns any unexpected shape into no result.
 */
#include "KAnalytics/common/KAAppStoreLookup.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/URLSession.h"

namespace kanalytics {
namespace {

platform::Guarded<std::string>& lookupEndpoint() {
  static platform::Guarded<std::string> endpoint{std::string(KAAppStoreLookup::kDefaultEndpoint)};
  return endpoint;
}

std::optional<std::string> trackViewUrlOf(const std::optional<platform::Data>& data,
                                          const std::optional<platform::net::HTTPURLResponse>& response) {
  if (!data || !response || response->statusCode() != 200) return std::nullopt;
  const auto answer = platform::BoundedJSON::parse(*data);
  if (!answer.is_object()) return std::nullopt;
  const auto results = answer.find("results");
  // The empty check must come before front(), which is undefined on an empty array.
  if (results == answer.end() || !results->is_array() || results->empty()) return std::nullopt;
  const auto& first = results->front();
  // Presence is tested before the const operator[], which must not be used with a missing key, and
  // the type before get, which throws on anything but a string.
  if (!first.is_object() || !first.contains("trackViewUrl") || !first["trackViewUrl"].is_string())
    return std::nullopt;
  return first["trackViewUrl"].get<std::string>();
}

}  // namespace

std::string KAAppStoreLookup::endpoint() { return lookupEndpoint().get(); }

void KAAppStoreLookup::setEndpoint(std::string endpoint) { lookupEndpoint().set(std::move(endpoint)); }

void KAAppStoreLookup::lookUpTrackViewUrl(std::function<void(std::optional<std::string>)> completion) {
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.httpShouldSetCookies = false;
  const auto session = platform::net::URLSession::sessionWithConfiguration(configuration);
  // The path is appended straight to the endpoint, so one passed to setEndpoint must end in a
  // slash, as the default does.
  const platform::net::URLRequest request(endpoint() + "lookup?bundleId=" +
                                          platform::PercentEncoding::encode(KASystemInfo::getBundleID(),
                                                                            platform::CharacterSet::urlQueryAllowed()));
  session
      ->dataTask(request,
                 [completion = std::move(completion)](auto data, auto response, auto error) {
                   // A transport error ends in no result, whatever data or response came with it.
                   // The completion is called unchecked, so it must not be empty.
                   completion(error ? std::nullopt : trackViewUrlOf(data, response));
                 })
      ->resume();
  // Lets the task already started finish and then releases the session. It has to come after the
  // task is made, since an invalidated session takes no new ones.
  session->finishTasksAndInvalidate();
}

}  // namespace kanalytics
