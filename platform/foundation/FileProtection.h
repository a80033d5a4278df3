#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The data-protection class the system keeps for a file: when its contents may be read while the
// phone is locked. Headless, the class is only recorded with the file it was created with, for the
// process. Safe from any thread.
class FileProtection {
 public:
  enum class Class { none, complete, completeUnlessOpen, completeUntilFirstUserAuthentication };

  // Creates the empty file (replacing one that is there) with the class; false when it cannot be
  // created.
  static bool createFile(const std::filesystem::path& path, Class protection);
  // The class the file was created with; absent for a file not created through this.
  static std::optional<Class> protectionOfItem(const std::filesystem::path& path);
  static void reset();
};

}  // namespace platform
