#include "platform/foundation/StringsTableCache.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"

namespace platform {

StringsTableCache& StringsTableCache::shared() {
  static StringsTableCache cache;
  return cache;
}

std::shared_ptr<const StringsFile::Table> StringsTableCache::table(const std::filesystem::path& file) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = tables_.find(file); found != tables_.end()) return found->second;
  }
  // Read and parsed outside the lock; when two threads race, the first table stored wins.
  const auto contents = AtomicFile::read(file, AtomicFile::kDocumentBytes);
  // A table that is there but cannot be read now is tried again on the next call, not remembered
  // empty: every text would show its raw key until the app quits.
  if (!contents && !AtomicFile::isMissing(file)) return nullptr;
  auto parsed = contents ? StringsFile::parse(*contents) : std::nullopt;
  if (contents && !parsed) Console::log("Bundle: " + file.string() + " is not a valid string table");
  auto table = std::make_shared<const StringsFile::Table>(parsed ? std::move(*parsed) : StringsFile::Table());
  std::lock_guard lock(mutex_);
  return tables_.emplace(file, std::move(table)).first->second;
}

void StringsTableCache::reset() {
  std::lock_guard lock(mutex_);
  tables_.clear();
}

}  // namespace platform
