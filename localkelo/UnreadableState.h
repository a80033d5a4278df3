#pragma once

#include <filesystem>
#include <string>

namespace localkelo {

// A server's saved state that cannot be read: set aside beside itself and said on the console, so
// that the server starts afresh and what the file held can still be rescued by hand.
class UnreadableState {
 public:
  static void setAside(const std::filesystem::path& file, const std::string& server, const std::string& why);
  // One that is there but cannot be read now (no descriptor left) stays as it is, said on the
  // console: nothing the server learns in this run may be written over it.
  static void leave(const std::filesystem::path& file, const std::string& server);
};

}  // namespace localkelo
