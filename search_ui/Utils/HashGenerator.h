#pragma once

#include <string>

namespace searchkit {

// Per-user preference keys end in this digest of the user id rather than the id itself.
class HashGenerator {
 public:
  // MD5 of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
  static std::string md5(const std::string& text);
};

}  // namespace searchkit
