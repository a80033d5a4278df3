#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "search_client/Config/LogEvent.h"

namespace platform {
struct Error;
}

namespace searchkit {

// The six levels share the search client's markers.
using LogEvent = searchclient::LogEvent;

// The framework's console log. Debug, info and verbose lines print only while the facade's debug
// logging is on; warning, error and severe lines always print. Callable from any thread.
class SearchKitLogger {
 public:
  using Location = std::source_location;

  static void debugLog(std::string_view message, const Location& location = Location::current());
  static void infoLog(std::string_view message, const Location& location = Location::current());
  static void verboseLog(std::string_view message, const Location& location = Location::current());
  static void warningLog(std::string_view message, const Location& location = Location::current());
  static void errorLog(std::string_view message, const Location& location = Location::current());
  static void errorLog(std::string_view message, const platform::Error& error,
                       const Location& location = Location::current());
  static void severeLog(std::string_view message, const Location& location = Location::current());

  // A line of a level that prints only in debug mode.
  static void dLog(LogEvent event, std::string_view message, std::string_view filePath, std::int64_t line,
                   std::string_view funcName);
  // A line that always prints; an error's description is appended after " ::: ERROR :::".
  static void eLog(LogEvent event, std::string_view message, std::string_view filePath, std::int64_t line,
                   std::string_view funcName, const std::optional<std::string>& errorDescription);

 private:
  static void debugLevel(LogEvent event, std::string_view message, const Location& location);
  static void alwaysLevel(LogEvent event, std::string_view message, const Location& location,
                          const std::optional<std::string>& errorDescription);
};

}  // namespace searchkit
