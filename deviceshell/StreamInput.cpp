/*
 * Reads from a borrowed stream line by line; nullopt marks its end.
 */
#include "deviceshell/StreamInput.h"

#include <istream>

namespace deviceshell {

std::optional<std::string> StreamInput::readLine() {
  std::string line;
  if (!std::getline(stream_, line)) return std::nullopt;
  return line;
}

}  // namespace deviceshell
