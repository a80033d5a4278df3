/*
 * Moves a damaged file out of the way under the first free numbered name beside it. For a database
 * the main file goes first, and its companions follow only once that has worked, each finding its
 * own free name. Failures are reported through return values, as the file system calls use error
 * codes.
 */
#include "platform/foundation/UnreadableFile.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSuffix = ".unreadable";
// Enough for every set-aside file a person would leave lying around.
constexpr int kMaxSetAside = 1000;

fs::path setAsideName(const fs::path& file, int number) {
  auto name = file;
  name += kSuffix;
  if (number > 1) name += "-" + std::to_string(number);
  return name;
}

}  // namespace

std::optional<fs::path> UnreadableFile::setAside(const fs::path& file) {
  for (int number = 1; number <= kMaxSetAside; ++number) {
    const auto target = setAsideName(file, number);
    std::error_code error;
    // A rename can replace an existing file, so a name whose check fails counts as taken too.
    if (fs::exists(target, error) || error) continue;
    fs::rename(file, target, error);
    if (error) return std::nullopt;
    return target;
  }
  return std::nullopt;
}

std::optional<fs::path> UnreadableFile::setAsideDatabase(const fs::path& file) {
  const auto aside = setAside(file);
  if (!aside) return std::nullopt;
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    auto companionFile = file;
    companionFile += companion;
    std::error_code ignored;
    // The result is dropped: the main file has already moved, and its new path is what the caller
    // gets.
    if (fs::exists(companionFile, ignored)) setAside(companionFile);
  }
  return aside;
}

bool UnreadableFile::isUnreadableDatabase(int sqliteResultCode) {
  // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) gives
  // 11, SQLITE_CORRUPT.
  const int primary = sqliteResultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool UnreadableFile::wasSetAside(const fs::path& file) {
  std::error_code error;
  return fs::exists(setAsideName(file, 1), error);
}

}  // namespace platform
