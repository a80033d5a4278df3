#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace localkelo {

// A server's saved state that cannot be read: set aside beside itself and said on the console, so
// that the server starts afresh and what the file held can still be rescued by hand. Each says it
// and answers what it said, for whoever runs the servers to tell a person.
class UnreadableState {
 public:
  static std::string setAside(const std::filesystem::path& file, const std::string& server,
                              const std::string& why);
  // One that is there but cannot be read now (no descriptor left) stays as it is, said on the
  // console: nothing the server learns in this run may be written over it.
  static std::string leave(const std::filesystem::path& file, const std::string& server);
  // The text of a saved state its server writes within `bound`, read within StateRoom::readBound of
  // it, so that one an earlier version grew past the bound is read too. Absent when it cannot be
  // read: past that it is set aside, else left, with what was said in `said`.
  static std::optional<std::string> read(const std::filesystem::path& file, const std::string& server,
                                         std::size_t bound, std::string& said);
};

}  // namespace localkelo
