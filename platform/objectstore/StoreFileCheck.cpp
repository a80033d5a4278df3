#include "platform/objectstore/StoreFileCheck.h"

#include <chrono>
#include <system_error>

#include "platform/foundation/DatabaseFile.h"
#include "platform/sqlite/SqliteConnection.h"

namespace platform::objectstore {
namespace {

constexpr auto kStoreCheckBusyTimeout = std::chrono::seconds(5);

}  // namespace

bool StoreFileCheck::isDamaged(const std::filesystem::path& path) {
  if (DatabaseFile::isOtherThanAFile(path)) return true;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return false;
  const auto connection = sqlite::SqliteConnection::open(path, kStoreCheckBusyTimeout);
  if (!connection) return false;
  // The first fault found is enough. A damaged file is what is looked for, not a fault to log.
  const auto check = connection->prepareQuietly("PRAGMA quick_check(1)");
  if (!check) return connection->lastErrorIsUnreadableFile();
  if (check->step() == sqlite::SqliteStatement::Step::row) return check->text(0) != "ok";
  return connection->lastErrorIsUnreadableFile();
}

}  // namespace platform::objectstore
