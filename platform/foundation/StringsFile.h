#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A string table in the platform's text format: entries `"key" = "value";` separated by
// whitespace and /* */ or // comments, with \" \\ \' \n \t \r and \uXXXX escapes (surrogate pairs
// combine). UTF-8, with or without a byte-order mark.
class StringsFile {
 public:
  using Table = std::map<std::string, std::string>;

  // Absent for anything malformed; a later entry for the same key wins.
  static std::optional<Table> parse(std::string_view text);
};

}  // namespace platform
