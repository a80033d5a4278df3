#pragma once

#include <cstddef>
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
  // What each kind of kept file may hold at most: a file past its bound is damaged or not the
  // phone's, and reading it would cost the caller its memory and its time.
  // Identifiers, tokens, certificates.
  static constexpr std::size_t kIdentifierBytes = 64 * 1024;
  // Property lists, string tables, reports, archives, logs, pictures, the servers' saved state.
  static constexpr std::size_t kDocumentBytes = 8 * 1024 * 1024;

  enum class ReadFailure { unreadable, tooLarge };

  // The whole file; absent when it is missing, is no file, cannot be opened, a read of it failed
  // (a failing disk) or it holds more than `maximumBytes` (told by its size before anything is
  // read, or once it grew past it while read). Never throws: `isMissing` tells a file that is not
  // there from one that cannot be read now; `failure`, when given, why it was not read.
  static std::optional<std::string> read(const std::filesystem::path& path, std::size_t maximumBytes,
                                         ReadFailure* failure = nullptr);
  // The same, except that a link at `path` is not followed: it is no file to read.
  static std::optional<std::string> readWithoutFollowing(const std::filesystem::path& path, std::size_t maximumBytes,
                                                         ReadFailure* failure = nullptr);
  // At most the first `maximumBytes` of the file, for one shown in part; absent as `read` is,
  // but never for its size.
  static std::optional<std::string> readPrefix(const std::filesystem::path& path, std::size_t maximumBytes);
  // Whether nothing is at `path`. A read that failed on a file that is there (no descriptor left,
  // no permission) is no reason to start it afresh: a write would replace what it holds.
  static bool isMissing(const std::filesystem::path& path);
  // Writes a temporary file in the same folder, flushes it to disk and renames it over `path`. The
  // file is its owner's alone: what the phone and its servers keep is nobody else's to read.
  static bool write(const std::filesystem::path& path, std::string_view contents);
};

}  // namespace platform
