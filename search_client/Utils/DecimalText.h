#pragma once

#include <string>

namespace searchclient {

// Numbers as the client writes them into queries and log lines.
class DecimalText {
 public:
  // The shortest text that reads back as the same number; whole numbers keep a ".0".
  static std::string of(double value);
};

}  // namespace searchclient
