#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace keyvanttest {

// Everything under `root` that someone besides its owner may read, list or enter (a file beyond
// 0600, a folder beyond 0700), as "mode path-under-root"; the scripts a test wrote beside the
// phone's own files are the test's. Empty when the whole tree is its owner's alone.
inline std::vector<std::string> openToOthers(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> open;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
       entry.increment(error)) {
    const auto status = entry->symlink_status(error);
    if (error || fs::is_symlink(status) || entry->path().extension() == ".keyvant") continue;
    if ((status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) continue;
    // The permission bits alone: four octal digits, whatever else the type could hold.
    const unsigned bits = static_cast<unsigned>(status.permissions()) & 07777U;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", bits);
    open.push_back(std::string(mode) + " " + fs::relative(entry->path(), root).string());
  }
  if (error) open.push_back("cannot walk: " + error.message());
  return open;
}

}  // namespace keyvanttest
