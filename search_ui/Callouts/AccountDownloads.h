#pragma once

#include <cstdint>
#include <filesystem>

namespace searchkit {

// Where the files a user opens from the search are kept: a folder of the user's own in the phone's
// temporary folder, so that what an account downloaded goes with it when it signs out.
class AccountDownloads {
 public:
  static std::filesystem::path folderOf(std::int64_t kuid);
  // The user's files and their folder; nothing of another user's.
  static void removeFilesOf(std::int64_t kuid);
};

}  // namespace searchkit
