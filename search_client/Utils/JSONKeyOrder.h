#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace searchclient {

// A decoded document keeps an object's members sorted by name; where the server's order carries
// meaning, the object is kept instead as the array of its [name, value] pairs in the order the text
// gives them (a repeated name where it first stands, with the value that was decoded).
class JSONKeyOrder {
 public:
  // Every object in `document`, decoded from `text`, that is the value of a member named `member`
  // becomes such an array. `text` must be what `document` was decoded from.
  static void keepOrderOf(nlohmann::json& document, std::string_view text, std::string_view member);
};

}  // namespace searchclient
