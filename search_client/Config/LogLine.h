#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search_client/Config/LogEvent.h"

namespace searchclient {

// The console line both frameworks' loggers write:
// "<time> <marker>[<file>]:<line> <function> ::: MESSAGE ::: <message>[ ::: ERROR :::<error>]".
class LogLine {
 public:
  static std::string compose(LogEvent event, std::string_view message, std::string_view filePath,
                             std::int64_t lineNumber, std::string_view funcName,
                             const std::optional<std::string>& errorDescription = std::nullopt);
  // The bare name of a function from its full signature, written "name()" as the log readers know it.
  static std::string functionName(std::string_view signature);
};

}  // namespace searchclient
