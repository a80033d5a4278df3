#pragma once

#include <string_view>

namespace searchclient {

// The six levels of the client's console log.
enum class LogEvent {
  error = 0,
  info = 1,
  debug = 2,
  verbose = 3,
  warning = 4,
  severe = 5,
};

// "[" + pictograph + "]"; a value outside the enumeration gets the error marker.
std::string_view marker(LogEvent event);

}  // namespace searchclient
