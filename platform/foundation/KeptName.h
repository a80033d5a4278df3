#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A name the phone reads back from what it keeps (a list in a kept file, a folder's listing) to name
// one entry of a folder. Only the plain name the phone itself writes is taken, never a path: a name
// with a separator, "." or ".." names nothing. The entry is looked at, read and removed without
// following a link: a link, or anything but a regular file, in a file's place is not the folder's.
class KeptName {
 public:
  // What a name finds in its folder: `notOurs` for a name that is not plain and for a link, a pipe
  // or a device; `unreachable` when the folder cannot be looked into now (no permission, a failing
  // disk), which says nothing of what is there.
  enum class Entry { missing, file, folder, notOurs, unreachable };
  enum class ReadFailure { missing, notOurs, tooLarge, unreadable };

  // Not empty, at most the 255 bytes a folder takes, no '/', '\\' or NUL, not "." or "..".
  static bool isPlain(std::string_view name);
  static Entry entryAt(const std::filesystem::path& folder, std::string_view name);
  // The whole regular file `name` of `folder`, within `maximumBytes`; absent, with why in
  // `failure`, when it is not one or cannot be read.
  static std::optional<std::string> readFile(const std::filesystem::path& folder, std::string_view name,
                                             std::size_t maximumBytes, ReadFailure* failure = nullptr);
  // Removes the regular file `name` of `folder`, and nothing else: a link goes nowhere, and what it
  // points at stays. True when no such file is left.
  static bool removeFile(const std::filesystem::path& folder, std::string_view name);
};

}  // namespace platform
