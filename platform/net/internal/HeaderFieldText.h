#pragma once

#include <string_view>

namespace platform::net {

// The text of an HTTP header field as the protocol reads it.
class HeaderFieldText {
 public:
  // Without the optional white space (spaces and tabs) the protocol allows around a name, a value
  // or a parameter.
  static std::string_view trimmed(std::string_view text);
};

}  // namespace platform::net
