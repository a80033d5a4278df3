/*
 * Classifies one directory entry by its plain name, then reads or removes it only when it is a
 * regular file. Reading and removing both go through entryAt, which turns away a name that isPlain
 * rejects before it looks at the disk. The look and the act are separate system calls, so each act
 * also copes with an entry that changed in between.
 */
#include "platform/foundation/KeptName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/foundation/AtomicFile.h"

namespace platform {
namespace {

constexpr std::size_t kMaxNameBytes = 255;

}  // namespace

bool KeptName::isPlain(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before it,
  // and c_str() would later cut the name there.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

KeptName::Entry KeptName::entryAt(const std::filesystem::path& folder, std::string_view name) {
  if (!isPlain(name)) return Entry::notOurs;
  struct stat status {};
  if (::lstat((folder / name).c_str(), &status) != 0) {
    // Only these two errors show that nothing is there; EACCES or EIO, say, leave it unknown, so
    // removeFile must not report success.
    return errno == ENOENT || errno == ENOTDIR ? Entry::missing : Entry::unreachable;
  }
  if (S_ISREG(status.st_mode)) return Entry::file;
  if (S_ISDIR(status.st_mode)) return Entry::folder;
  return Entry::notOurs;
}

std::optional<std::string> KeptName::readFile(const std::filesystem::path& folder, std::string_view name,
                                              std::size_t maximumBytes, ReadFailure* failure) {
  const auto fail = [failure](ReadFailure why) -> std::optional<std::string> {
    if (failure) *failure = why;
    return std::nullopt;
  };
  switch (entryAt(folder, name)) {
    case Entry::missing:
      return fail(ReadFailure::missing);
    case Entry::folder:
    case Entry::notOurs:
      return fail(ReadFailure::notOurs);
    case Entry::unreachable:
      return fail(ReadFailure::unreadable);
    case Entry::file:
      break;
  }
  // Opened without following, for a link put in the file's place since it was looked at.
  AtomicFile::ReadFailure readFailure{};
  auto contents = AtomicFile::readWithoutFollowing(folder / name, maximumBytes, &readFailure);
  if (contents) return contents;
  return fail(readFailure == AtomicFile::ReadFailure::tooLarge ? ReadFailure::tooLarge : ReadFailure::unreadable);
}

bool KeptName::removeFile(const std::filesystem::path& folder, std::string_view name) {
  switch (entryAt(folder, name)) {
    case Entry::missing:
      return true;
    case Entry::file:
      // ENOENT means the file went away after the look, which is still the wanted end state.
      return ::unlink((folder / name).c_str()) == 0 || errno == ENOENT;
    case Entry::folder:
    case Entry::notOurs:
    case Entry::unreachable:
      return false;
  }
  return false;
}

}  // namespace platform
