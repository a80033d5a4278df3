/*
 * Maps a user id to a temporary folder of its own and deletes that folder whole.
 */
#include "search_ui/Callouts/AccountDownloads.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/foundation/DeviceDirectory.h"

namespace searchkit {

std::filesystem::path AccountDownloads::folderOf(std::int64_t kuid) {
  return platform::DeviceDirectory::temporaryDirectory() / "KeloSearchKit" / std::to_string(kuid);
}

void AccountDownloads::removeFilesOf(std::int64_t kuid) {
  // With an error code, remove_all reports file system failures here instead of throwing, and they
  // are ignored.
  std::error_code error;
  try {
    std::filesystem::remove_all(folderOf(kuid), error);
  } catch (const std::logic_error&) {
    // No phone's folder in use: nothing was downloaded.
  }
}

}  // namespace searchkit
