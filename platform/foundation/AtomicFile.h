#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file read and written whole. A write replaces the contents all at once: readers, in this
// process or another, see either the old contents or the new ones, and a failed write leaves the
// old file untouched.
class AtomicFile {
 public:
  // The whole file; absent when it is missing, is no file, cannot be opened or a read of it failed
  // (a failing disk). Never throws: `isMissing` tells a file that is not there from one that cannot
  // be read now.
  static std::optional<std::string> read(const std::filesystem::path& path);
  // Whether nothing is at `path`. A read that failed on a file that is there (no descriptor left,
  // no permission) is no reason to start it afresh: a write would replace what it holds.
  static bool isMissing(const std::filesystem::path& path);
  // Writes a temporary file in the same folder, flushes it to disk and renames it over `path`.
  static bool write(const std::filesystem::path& path, std::string_view contents);
};

}  // namespace platform
