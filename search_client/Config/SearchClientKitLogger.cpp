/*
 * Turns log calls into composed lines on the platform console, along two paths. Debug, info and
 * verbose calls go through debugLevel to dLog, which drops them unless the shared client has debug
 * printing on. Warning, error and severe calls go through alwaysLevel to eLog, which has no such
 * check. Both paths break the location into file, line and function name before LogLine builds the
 * text.
 */
#include "search_client/Config/SearchClientKitLogger.h"

#include <string>

#include "platform/foundation/Console.h"
#include "platform/foundation/Error.h"
#include "search_client/Config/LogLine.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestError.h"

namespace searchclient {

void SearchClientKitLogger::debugLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::debug, message, location);
}

void SearchClientKitLogger::infoLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::info, message, location);
}

void SearchClientKitLogger::verboseLog(std::string_view message, const Location& location) {
  debugLevel(LogEvent::verbose, message, location);
}

void SearchClientKitLogger::warningLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::warning, message, location, std::nullopt);
}

void SearchClientKitLogger::errorLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::error, message, location, std::nullopt);
}

// The error's description joins its code's message and its cause, so the line shows both besides
// the caller's own message.
void SearchClientKitLogger::errorLog(std::string_view message, const APIRequestError& error,
                                     const Location& location) {
  alwaysLevel(LogEvent::error, message, location, error.description());
}

void SearchClientKitLogger::errorLog(std::string_view message, const platform::Error& error,
                                     const Location& location) {
  alwaysLevel(LogEvent::error, message, location, error.description());
}

void SearchClientKitLogger::severeLog(std::string_view message, const Location& location) {
  alwaysLevel(LogEvent::severe, message, location, std::nullopt);
}

void SearchClientKitLogger::dLog(LogEvent event, std::string_view message, std::string_view filePath,
                                 std::int64_t lineNumber, std::string_view funcName) {
  // The flag is read afresh for each call, so a change applies from the next line on. Returning
  // here also spares the work of composing a line nobody prints. Asking for the shared instance
  // creates it if there is none yet.
  if (!KeloSearchClientKit::sharedInstance()->printDebugLog()) return;
  platform::Console::log(LogLine::compose(event, message, filePath, lineNumber, funcName));
}

void SearchClientKitLogger::eLog(LogEvent event, std::string_view message, std::string_view filePath,
                                 std::int64_t lineNumber, std::string_view funcName,
                                 const std::optional<std::string>& errorDescription) {
  platform::Console::log(LogLine::compose(event, message, filePath, lineNumber, funcName, errorDescription));
}

void SearchClientKitLogger::debugLevel(LogEvent event, std::string_view message, const Location& location) {
  dLog(event, message, location.file_name(), location.line(), LogLine::functionName(location.function_name()));
}

// An absent description, as warningLog and severeLog pass, is handed on as nullopt rather than as
// an empty text.
void SearchClientKitLogger::alwaysLevel(LogEvent event, std::string_view message, const Location& location,
                                        const std::optional<std::string>& errorDescription) {
  eLog(event, message, location.file_name(), location.line(), LogLine::functionName(location.function_name()),
       errorDescription);
}

}  // namespace searchclient
