#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// Routes the filter screen's shared choices to the listener of the service they belong to; a
// service without such a listener hears nothing.
class EventTracker {
 public:
  static void changeSortOption(const std::string& sortOption, const std::string& serviceName);
  static void selectDateRangeOption(const std::string& serviceName);
  static void selectCustomDateRangeOption(const std::string& serviceName);
  static void debugLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                       const std::string& logMsg);
};

}  // namespace searchkit
