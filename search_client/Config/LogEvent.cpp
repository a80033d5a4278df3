/*
 * Maps each log level to the bracketed pictograph that marks it in a console line.
 */
#include "search_client/Config/LogEvent.h"

namespace searchclient {

std::string_view marker(LogEvent event) {
  switch (event) {
    case LogEvent::info:
      return "[\u2139\uFE0F]";
    case LogEvent::debug:
      return "[\U0001F4AC]";
    case LogEvent::verbose:
      return "[\U0001F52C]";
    case LogEvent::warning:
      return "[\u26A0\uFE0F]";
    case LogEvent::severe:
      return "[\U0001F525]";
    case LogEvent::error:
      // Leaves the switch so that error shares the final return with values outside the
      // enumeration.
      break;
  }
  return "[\u203C\uFE0F]";
}

}  // namespace searchclient
