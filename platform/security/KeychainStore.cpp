#include "platform/security/KeychainStore.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/security/KeychainSchema.h"
#include "platform/sqlite/SqliteConnection.h"

namespace platform::security {
namespace {

// Long enough to outlast the other process's longest write.
constexpr std::chrono::milliseconds kBusyTimeout = std::chrono::seconds(10);

using sqlite::SqliteConnection;
using Step = SqliteStatement::Step;

// Takes the write lock up front, so two writers never deadlock upgrading their read locks.
OSStatus inWriteTransaction(SqliteConnection& connection, const std::function<OSStatus()>& work) {
  if (!connection.execute("BEGIN IMMEDIATE")) return errSecIO;
  OSStatus status = work();
  if (status == errSecSuccess && !connection.execute("COMMIT")) status = errSecIO;
  if (status != errSecSuccess) connection.execute("ROLLBACK");
  return status;
}

std::optional<std::int64_t> schemaVersion(SqliteConnection& connection) {
  auto statement = connection.prepare("PRAGMA user_version");
  if (!statement || statement->step() != Step::row) return std::nullopt;
  return statement->integer(0);
}

bool ensureSchema(SqliteConnection& connection) {
  if (schemaVersion(connection) == KeychainSchema::kVersion) return true;
  // The other process may be creating it right now: decide again under the write lock.
  const OSStatus status = inWriteTransaction(connection, [&] {
    const auto version = schemaVersion(connection);
    if (!version) return errSecIO;
    if (*version == KeychainSchema::kVersion) return errSecSuccess;
    if (*version != 0) {
      Console::log("keychain: the database has a layout this build does not know");
      return errSecIO;
    }
    const bool created =
        connection.execute(KeychainSchema::creationStatements()) &&
        connection.execute("PRAGMA user_version = " + std::to_string(KeychainSchema::kVersion));
    return created ? errSecSuccess : errSecIO;
  });
  return status == errSecSuccess;
}

std::unique_ptr<SqliteConnection> openDatabase() {
  std::filesystem::path path;
  try {
    path = DeviceDirectory::keychainDatabase();
  } catch (const std::exception& error) {
    Console::log(std::string("keychain: no database: ") + error.what());
    return nullptr;
  }
  auto connection = SqliteConnection::open(path, kBusyTimeout);
  if (!connection || !ensureSchema(*connection)) return nullptr;
  return connection;
}

struct Clause {
  std::string sql;
  std::vector<SqlValue> values;
};

Clause whereClause(const KeychainAttributes& filter, const KeychainStore::Groups& groups) {
  Clause clause{" WHERE access_group IN (", {}};
  for (const auto& group : groups) {
    clause.sql += clause.values.empty() ? "?" : ", ?";
    clause.values.emplace_back(group);
  }
  clause.sql += ")";
  for (auto& [column, value] : KeychainSchema::columnsOf(filter)) {
    clause.sql += " AND " + column + " = ?";
    clause.values.push_back(std::move(value));
  }
  return clause;
}

OSStatus runWrite(SqliteConnection& connection, const std::string& sql, const std::vector<SqlValue>& values) {
  auto statement = connection.prepare(sql);
  if (!statement || !statement->bind(values)) return errSecIO;
  switch (statement->step()) {
    case Step::done:
      return errSecSuccess;
    case Step::uniquenessViolated:
      return errSecDuplicateItem;
    case Step::row:
    case Step::failed:
      break;
  }
  Console::log("keychain: " + connection.errorMessage());
  return errSecIO;
}

OSStatus insertOne(SqliteConnection& connection, const KeychainItem& item) {
  std::string columns;
  std::string placeholders;
  std::vector<SqlValue> values;
  for (auto& [column, value] : KeychainSchema::columnsOf(item)) {
    columns += column + ", ";
    placeholders += "?, ";
    values.push_back(std::move(value));
  }
  values.emplace_back(item.valueData.value_or(Data()));
  return runWrite(connection,
                  std::string("INSERT INTO ") + KeychainSchema::kTable + " (" + columns +
                      KeychainSchema::kValueColumn + ") VALUES (" + placeholders + "?)",
                  values);
}

}  // namespace

OSStatus KeychainStore::insert(const std::vector<KeychainItem>& items) {
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  return inWriteTransaction(*connection, [&] {
    for (KeychainItem item : items) {
      KeychainSchema::fillPrimaryKey(item);
      if (const OSStatus status = insertOne(*connection, item); status != errSecSuccess) return status;
    }
    return errSecSuccess;
  });
}

OSStatus KeychainStore::select(const KeychainAttributes& filter, const Groups& groups, MatchLimit limit,
                               std::vector<KeychainItem>& matches) {
  matches.clear();
  if (groups.empty()) return errSecItemNotFound;
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  const Clause where = whereClause(filter, groups);
  auto statement =
      connection->prepare("SELECT " + KeychainSchema::selectedColumns() + " FROM " + KeychainSchema::kTable +
                          where.sql + " ORDER BY rowid" + (limit == MatchLimit::one ? " LIMIT 1" : ""));
  if (!statement || !statement->bind(where.values)) return errSecIO;
  for (;;) {
    switch (statement->step()) {
      case Step::row:
        if (auto item = KeychainSchema::itemFromRow(*statement)) {
          matches.push_back(std::move(*item));
          continue;
        }
        matches.clear();
        return errSecDecode;
      case Step::done:
        return matches.empty() ? errSecItemNotFound : errSecSuccess;
      case Step::uniquenessViolated:
      case Step::failed:
        Console::log("keychain: " + connection->errorMessage());
        matches.clear();
        return errSecIO;
    }
  }
}

OSStatus KeychainStore::update(const KeychainAttributes& filter, const Groups& groups,
                               const KeychainItem& changes) {
  auto columns = KeychainSchema::columnsOf(changes);
  if (changes.valueData) columns.emplace_back(KeychainSchema::kValueColumn, *changes.valueData);
  if (columns.empty()) return errSecParam;
  if (groups.empty()) return errSecItemNotFound;
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  std::string assignments;
  std::vector<SqlValue> values;
  for (auto& [column, value] : columns) {
    assignments += (values.empty() ? "" : ", ") + column + " = ?";
    values.push_back(std::move(value));
  }
  Clause where = whereClause(filter, groups);
  std::move(where.values.begin(), where.values.end(), std::back_inserter(values));
  const OSStatus status =
      runWrite(*connection,
               std::string("UPDATE ") + KeychainSchema::kTable + " SET " + assignments + where.sql, values);
  if (status != errSecSuccess) return status;
  return connection->changes() == 0 ? errSecItemNotFound : errSecSuccess;
}

OSStatus KeychainStore::remove(const KeychainAttributes& filter, const Groups& groups) {
  if (groups.empty()) return errSecItemNotFound;
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  const Clause where = whereClause(filter, groups);
  const OSStatus status =
      runWrite(*connection, std::string("DELETE FROM ") + KeychainSchema::kTable + where.sql, where.values);
  if (status != errSecSuccess) return status;
  return connection->changes() == 0 ? errSecItemNotFound : errSecSuccess;
}

}  // namespace platform::security
