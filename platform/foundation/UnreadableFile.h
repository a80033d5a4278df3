#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// A stored file that exists but cannot be read is moved aside, beside itself, instead of being
// overwritten or deleted: what it held may still be rescued by hand, and a fresh file takes its
// place.
class UnreadableFile {
 public:
  // Renames `file` to "<file>.unreadable" (or "<file>.unreadable-2", ... when that is taken).
  // The new path; absent when the file cannot be moved.
  static std::optional<std::filesystem::path> setAside(const std::filesystem::path& file);
  // The same for a database file, together with the journal files beside it, which belong to it
  // alone: left in place, they would be played into the fresh database.
  static std::optional<std::filesystem::path> setAsideDatabase(const std::filesystem::path& file);
  // Whether SQLite's result `code` says the file it opened is no database, or a damaged one: the
  // only kind set aside. Any other failure (no descriptor left, no permission, a lock, a full disk)
  // is for now: the file is left as it is, the call fails and the next one tries again.
  static bool isUnreadableDatabase(int sqliteResultCode);
  // Whether a file was ever set aside from `file`.
  static bool wasSetAside(const std::filesystem::path& file);
};

}  // namespace platform
