#pragma once

#include <map>
#include <string>
#include <string_view>

namespace keyvant {

// The sign-in request a push carries under "rfid": query-like "key=value" pieces joined by "&".
class RfidParser {
 public:
  // Each piece's key is its first "="-part and its value the last, both percent-decoded; a piece
  // that does not decode is dropped and a later piece of the same key wins. Keys are exact.
  static std::map<std::string, std::string> parse(std::string_view rfid);
};

}  // namespace keyvant
