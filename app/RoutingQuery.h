#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace keyvant {

// Reads the "key=value&..." texts that reach the app from outside: the "rfid" of a push, a link
// the app is opened with, and the query of the sign-in redirect.
class RoutingQuery {
 public:
  using RequestDictionary = std::map<std::string, std::string>;

  // Pieces between "&": the key is the text before the first "=", the value the text after the
  // last one, both percent-decoded; a piece without "=" maps its text to itself; a piece that
  // does not decode is skipped; a later key replaces an earlier one.
  static RequestDictionary requestDictionary(std::string_view text);

  // A JSON object of the pieces with exactly one "=", both sides percent-decoded; a value that
  // does not decode is null, a key that does not decode drops its piece; a later key replaces
  // an earlier one.
  static nlohmann::json redirectPairs(std::string_view query);
};

}  // namespace keyvant
