#pragma once

#include <map>
#include <string>
#include <string_view>

namespace localkelo {

// A form body as clients send it: "name=value" pairs joined by "&". Values may come escaped or
// not; an escape that does not decode is kept as written, and "+" stays a plus.
class FormBody {
 public:
  // The first value of each name.
  static std::map<std::string, std::string> parse(std::string_view body);
};

}  // namespace localkelo
