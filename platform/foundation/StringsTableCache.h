#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/StringsFile.h"

namespace platform {

// Parsed string tables by file, shared by every bundle and thread: each file is read once.
class StringsTableCache {
 public:
  static StringsTableCache& shared();

  // A missing or malformed file gives an empty table. Null while the file is there but cannot be
  // read now: nothing is kept, and the next call reads it again.
  std::shared_ptr<const StringsFile::Table> table(const std::filesystem::path& file);
  // Forgets every table, so that a test sees files as they are now.
  void reset();

 private:
  std::mutex mutex_;
  std::map<std::filesystem::path, std::shared_ptr<const StringsFile::Table>> tables_;
};

}  // namespace platform
