#pragma once

#include <filesystem>
#include <string>

namespace localkelo {

// A server's saved state that cannot be read: set aside beside itself and said on the console, so
// that the server starts afresh and what the file held can still be rescued by hand.
class UnreadableState {
 public:
  static void setAside(const std::filesystem::path& file, const std::string& server, const std::string& why);
};

}  // namespace localkelo
