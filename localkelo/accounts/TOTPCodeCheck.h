#pragma once

#include <cstdint>
#include <string>

namespace localkelo {

// Whether `code` is the current code of a Base32 secret, on the platform clock.
class TOTPCodeCheck {
 public:
  static bool isCurrent(const std::string& secret, const std::string& code, const std::string& algorithm = "SHA1",
                        std::int64_t digits = 6, std::int64_t period = 30);
};

}  // namespace localkelo
