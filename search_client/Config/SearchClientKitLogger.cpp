#include "search_client/Config/SearchClientKitLogger.h"

#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Error.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestError.h"

namespace searchclient {
namespace {

// 12-hour clock with the milliseconds glued to the seconds, as the log readers expect.
constexpr std::string_view kDatePattern = "yyyy-MM-dd hh:mm:ssSSS";

std::string_view lastPathComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

// The bare name of a function from its full signature, written "name()" as the log readers know it.
std::string functionName(std::string_view signature) {
  int templateDepth = 0;
  std::size_t parameters = std::string_view::npos;
  for (std::size_t i = 0; i < signature.size() && parameters == std::string_view::npos; ++i) {
    if (signature[i] == '<') ++templateDepth;
    if (signature[i] == '>' && templateDepth > 0) --templateDepth;
    if (signature[i] == '(' && templateDepth == 0) parameters = i;
  }
  if (parameters == std::string_view::npos) return std::string(signature);
  std::size_t start = parameters;
  while (start > 0 && isIdentifierCharacter(signature[start - 1])) --start;
  return std::string(signature.substr(start, parameters - start)) + "()";
}

std::string line(LogEvent event, std::string_view message, std::string_view filePath, std::int64_t lineNumber,
                 std::string_view funcName) {
  const platform::DateFormatter formatter(kDatePattern);
  std::string text = formatter.string(platform::Clock::current()->nowMilliseconds());
  text += ' ';
  text += marker(event);
  text += '[';
  text += lastPathComponent(filePath);
  text += "]:";
  text += std::to_string(lineNumber);
  text += ' ';
  text += funcName;
  text += " ::: MESSAGE ::: ";
  text += message;
  return text;
}

}  // namespace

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
  if (!KeloSearchClientKit::sharedInstance()->printDebugLog()) return;
  platform::Console::log(line(event, message, filePath, lineNumber, funcName));
}

void SearchClientKitLogger::eLog(LogEvent event, std::string_view message, std::string_view filePath,
                                 std::int64_t lineNumber, std::string_view funcName,
                                 const std::optional<std::string>& errorDescription) {
  auto text = line(event, message, filePath, lineNumber, funcName);
  if (errorDescription) text += " ::: ERROR :::Optional(" + *errorDescription + ")";
  platform::Console::log(text);
}

void SearchClientKitLogger::debugLevel(LogEvent event, std::string_view message, const Location& location) {
  dLog(event, message, location.file_name(), location.line(), functionName(location.function_name()));
}

void SearchClientKitLogger::alwaysLevel(LogEvent event, std::string_view message, const Location& location,
                                        const std::optional<std::string>& errorDescription) {
  eLog(event, message, location.file_name(), location.line(), functionName(location.function_name()),
       errorDescription);
}

}  // namespace searchclient
