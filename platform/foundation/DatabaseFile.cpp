#include "platform/foundation/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Console.h"
#include "platform/foundation/UnreadableFile.h"

namespace platform {
namespace {

constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

bool DatabaseFile::isOtherThanAFile(const std::filesystem::path& file) {
  struct stat status {};
  // A link is looked at, not followed: SQLite would write the store where it leads, outside the phone.
  return ::lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool DatabaseFile::prepare(const std::filesystem::path& file) {
  if (isOtherThanAFile(file)) return false;
  for (const char* suffix : kJournalSuffixes) {
    auto journal = file;
    journal += suffix;
    if (!isOtherThanAFile(journal)) continue;
    const auto aside = UnreadableFile::setAside(journal);
    if (!aside) return false;
    Console::log("sqlite: " + journal.string() + " is not a file; it is set aside as " + aside->string());
  }
  // Made here, where the mode is ours to give: SQLite would make it readable by everyone. Not
  // blocking, and only where nothing is, so that nothing put in its place meanwhile holds us.
  const int descriptor = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor >= 0) ::close(descriptor);
  return true;
}

}  // namespace platform
