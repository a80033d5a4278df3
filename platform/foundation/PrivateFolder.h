#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// What the phone and its servers keep is their owner's alone, whatever the process's umask: every
// folder made for it is 0700, as every file written for it is 0600 (see AtomicFile).
class PrivateFolder {
 public:
  static constexpr std::filesystem::perms kMode = std::filesystem::perms::owner_all;

  // Makes `folder` and each folder above it that is missing, each its owner's alone; a folder that
  // is there already keeps its mode. False, with why in `error`, when one cannot be made or is not
  // a folder.
  static bool create(const std::filesystem::path& folder, std::error_code& error);
  // The same, throwing std::filesystem::filesystem_error as std::filesystem::create_directories does.
  static void create(const std::filesystem::path& folder);
};

}  // namespace platform
