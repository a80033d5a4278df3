#pragma once

#include <string>

namespace searchclient {

// Forwards widget-data and callout failures to the host's error listener, when one is set.
class ClientKitEventTracker {
 public:
  static void invalidWidgetData(const std::string& serviceName, const std::string& fieldName);
  static void invalidWidgetDataResponse();
  static void invalidCalloutResponse(const std::string& serviceName);
};

}  // namespace searchclient
