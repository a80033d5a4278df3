/*
 * Turns each log call into one composed console line, by two routes. Debug, info and verbose calls
 * pass through debugLevel to dLog, which asks the facade whether debug logging is on; warning,
 * error and severe calls pass through alwaysLevel to eLog, which asks nothing. Both routes let
 * LogLine compose the text, so a line has the same make-up whichever way it came.
 */
#include "search_ui/Utils/SearchKitLogger.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/Error.h"
#include "search_client/Config/LogLine.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {

using searchclient::LogLine;

void SearchKitLogger::debugLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::debug, message, location);
}

void SearchKitLogger::infoLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::info, message, location);
}

void SearchKitLogger::verboseLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::verbose, message, location);
}

void SearchKitLogger::warningLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::warning, message, location, std::nullopt);
}

void SearchKitLogger::errorLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::error, message, location, std::nullopt);
}

// The description travels apart from the message, and LogLine joins the two; the other levels that
// always print pass std::nullopt in its place.
void SearchKitLogger::errorLog(std::string_view message, const platform::Error& error, const Location& location) {
  alwaysLevel(LogEvent::error, message, location, error.description());
}

void SearchKitLogger::severeLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::severe, message, location, std::nullopt);
}

void SearchKitLogger::dLog(LogEvent event, std::string_view message, std::string_view filePath,
                           std::int64_t lineNumber, std::string_view funcName) {
  // Asked at each call, so a change of the switch counts from the next line on. The return comes
  // before compose, which spares a silent line that work.
  if (!KeloSearchKit::sharedInstance()->printDebugLog()) return;
  platform::Console::log(LogLine::compose(event, message, filePath, lineNumber, funcName));
}

void SearchKitLogger::eLog(LogEvent event, std::string_view message, std::string_view filePath,
                           std::int64_t lineNumber, std::string_view funcName,
                           const std::optional<std::string>& errorDescription) {
  platform::Console::log(LogLine::compose(event, message, filePath, lineNumber, funcName, errorDescription));
}

// The location was filled in by the public method's default argument, at the caller's own line;
// taking Location::current() here instead would name this file in each entry.
void SearchKitLogger::debugLevel(LogEvent event, std::string_view message, const Location& location) {
  dLog(event, message, location.file_name(), location.line(), LogLine::functionName(location.function_name()));
}

void SearchKitLogger::alwaysLevel(LogEvent event, std::string_view message, const Location& location,
                                  const std::optional<std::string>& errorDescription) {
  eLog(event, message, location.file_name(), location.line(), LogLine::functionName(location.function_name()),
       errorDescription);
}

}  // namespace searchkit
