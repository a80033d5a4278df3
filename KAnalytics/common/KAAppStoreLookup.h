#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kanalytics {

// The store's lookup service: finds the app's store page by its bundle id.
class KAAppStoreLookup {
 public:
  static constexpr const char* kDefaultEndpoint = "https://apps.kelo.test/";

  // A GET of "lookup?bundleId=<bundle id>" on a new session without cookies; the completion runs
  // on that session's queue with the first result's "trackViewUrl", or none for any other answer.
  static void lookUpTrackViewUrl(std::function<void(std::optional<std::string> trackViewUrl)> completion);
  static std::string endpoint();
  static void setEndpoint(std::string endpoint);
};

}  // namespace kanalytics
