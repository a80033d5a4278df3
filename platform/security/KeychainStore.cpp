/*
 * Carries out keychain inserts, searches, updates and deletions as SQL on a database opened for
 * the length of one call. Opening comes first: it replaces an unreadable file, creates the schema
 * if needed and yields a connection or nothing, which callers report as errSecIO. Filters and
 * access groups become a WHERE clause with bound values, and SQLite's step results become status
 * codes. Work that needs several statements runs in one write transaction, which rolls back on a
 * status other than success.
 */
#include "platform/security/KeychainStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "platform/foundation/DatabaseFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UnreadableFile.h"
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
  // No rollback is needed here, as no transaction has begun. Waiting longer than the busy timeout
  // for another writer ends here too.
  if (!connection.execute("BEGIN IMMEDIATE")) return errSecIO;
  OSStatus status = work();
  // A failed COMMIT can leave the transaction open, so it is turned into an error first and then
  // falls through to the ROLLBACK.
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
  // The usual case needs no write lock. An absent version compares unequal and goes on to the
  // transaction, where it becomes errSecIO.
  if (schemaVersion(connection) == KeychainSchema::kVersion) return true;
  // The other process may be creating it right now: decide again under the write lock.
  const OSStatus status = inWriteTransaction(connection, [&] {
    const auto version = schemaVersion(connection);
    if (!version) return errSecIO;
    if (*version == KeychainSchema::kVersion) return errSecSuccess;
    // A new database reports 0. Any number other than 0 and kVersion belongs to some different
    // layout, and its tables are left alone.
    if (*version != 0) {
      Console::log("keychain: the database has a layout this build does not know");
      return errSecIO;
    }
    // The version is part of the same transaction as the tables, so a database that reports
    // kVersion has all of them. If either statement fails, the rollback leaves the version at 0
    // and the next call starts over.
    const bool created =
        connection.execute(KeychainSchema::creationStatements()) &&
        connection.execute("PRAGMA user_version = " + std::to_string(KeychainSchema::kVersion));
    return created ? errSecSuccess : errSecIO;
  });
  return status == errSecSuccess;
}

bool isUnreadable(SqliteConnection& connection) {
  // The order matters: lastErrorIsUnreadableFile is asked right after the failed read, while that
  // is still the connection's last error.
  return !schemaVersion(connection) && connection.lastErrorIsUnreadableFile();
}

// A file descriptor closed when it goes.
struct OpenFile {
  // Not blocking: a pipe in the file's place would hold the open for good.
  explicit OpenFile(const std::filesystem::path& path)
      : descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  // Closing the descriptor also drops the flock taken on it, so the lock lasts as long as the
  // object. Copies are forbidden because two owners would close the same descriptor.
  ~OpenFile() {
    if (descriptor >= 0) ::close(descriptor);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor;
};

// Waiting for a lock can outlast the file's place at the path. Comparing device and inode shows
// whether the locked file is still the one the path names; a path that is gone counts as
// different.
bool isSameFile(int descriptor, const std::filesystem::path& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Every later call would fail on it, sign-in among them: the database is set aside, beside itself
// and untouched for a rescue by hand, and a fresh one takes its place. A lock on the unreadable
// file keeps the threads and processes that found it so apart: whoever comes second finds it gone
// or a readable database in its place, and leaves that alone.
void setAsideUnreadable(const std::filesystem::path& path) {
  // Lock first, compare after: a second process may wait in flock while the first moves the file,
  // and then holds a lock on the moved one. The lock is held until this function returns, past the
  // move.
  const OpenFile file(path);
  if (file.descriptor < 0 || ::flock(file.descriptor, LOCK_EX) != 0 || !isSameFile(file.descriptor, path))
    return;
  if (!DatabaseFile::isOtherThanAFile(path)) {
    // The file is moved only if it opens again and still proves unreadable; a failed open says
    // nothing about its content. `again` ends with this statement, so the connection is closed
    // before the move.
    if (auto again = SqliteConnection::open(path, kBusyTimeout); !again || !isUnreadable(*again)) return;
  }
  const auto aside = UnreadableFile::setAsideDatabase(path);
  if (!aside)
    return Console::log("keychain: the database " + path.string() + " cannot be read nor set aside");
  Console::log("keychain: the database " + path.string() + " cannot be read; it is set aside as " +
               aside->string() + " and a new one is started");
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
  // With a connection, the content decides. Without one, only something other than a file in the
  // database's place is set aside; other failures to open leave the path untouched.
  if (connection ? isUnreadable(*connection) : DatabaseFile::isOtherThanAFile(path)) {
    // Our own connection must go before the file under it is moved.
    connection.reset();
    setAsideUnreadable(path);
    connection = SqliteConnection::open(path, kBusyTimeout);
  }
  if (!connection || !ensureSchema(*connection)) return nullptr;
  return connection;
}

struct Clause {
  std::string sql;
  std::vector<SqlValue> values;
};

// For groups {"a", "b"} and a filter with only a service this gives " WHERE access_group IN (?, ?)
// AND service = ?" with the values a, b and the service. Values are bound in the order of their
// marks, and column names come from the schema, never from the caller. Callers turn away empty
// groups beforehand. An access group in the filter narrows the list further and cannot widen it.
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

// A uniqueness violation is an expected answer and is not logged. A write that returns a row is
// treated like a failed one.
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

// Column names, marks and values grow in step, and the value data goes last in all three. An item
// with just a class and a group gives "(item_class, access_group, value_data) VALUES (?, ?, ?)".
// Missing value data is stored as empty because the column is NOT NULL.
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
    // Each item is taken as a copy, since fillPrimaryKey changes it. The first failure ends the
    // loop, and the transaction undoes the items before it. An empty list succeeds.
    for (KeychainItem item : items) {
      KeychainSchema::fillPrimaryKey(item);
      if (const OSStatus status = insertOne(*connection, item); status != errSecSuccess) return status;
    }
    return errSecSuccess;
  });
}

OSStatus KeychainStore::select(const KeychainAttributes& filter, const Groups& groups, MatchLimit limit,
                               std::vector<KeychainItem>& matches) {
  // Cleared before any early return, so results of an earlier search never survive a failure.
  matches.clear();
  if (groups.empty()) return errSecItemNotFound;
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  const Clause where = whereClause(filter, groups);
  // The column list must come from selectedColumns, because itemFromRow reads by position.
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
        // One row with an unknown code fails the whole search; rows already collected are dropped
        // so the caller gets no partial result.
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
  // Checked before the groups, so an empty change is errSecParam even when there are no groups to
  // search.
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
  // The marks of SET come before those of WHERE, so the filter values must follow the new ones:
  // "SET label = ? WHERE access_group IN (?)" binds the label, then the group.
  std::move(where.values.begin(), where.values.end(), std::back_inserter(values));
  // A single statement needs no explicit transaction: if one changed row breaks a unique index,
  // SQLite undoes the statement's other changes too, and errSecDuplicateItem comes back.
  const OSStatus status =
      runWrite(*connection,
               std::string("UPDATE ") + KeychainSchema::kTable + " SET " + assignments + where.sql, values);
  if (status != errSecSuccess) return status;
  return connection->changes() == 0 ? errSecItemNotFound : errSecSuccess;
}

OSStatus KeychainStore::modifyValue(const KeychainAttributes& filter, const Groups& groups,
                                    const KeychainItem& itemToAdd, const ValueChange& change) {
  if (groups.empty()) return errSecItemNotFound;
  auto connection = openDatabase();
  if (!connection) return errSecIO;
  return inWriteTransaction(*connection, [&] {
    const Clause where = whereClause(filter, groups);
    std::optional<std::int64_t> row;
    std::optional<Data> current;
    {
      // The inner block destroys the select before `change` runs and the write starts, so no open
      // query remains at the commit.
      auto statement =
          connection->prepare(std::string("SELECT rowid, ") + KeychainSchema::kValueColumn + " FROM " +
                              KeychainSchema::kTable + where.sql + " ORDER BY rowid LIMIT 1");
      if (!statement || !statement->bind(where.values)) return errSecIO;
      switch (statement->step()) {
        case Step::row:
          row = statement->integer(0);
          // A row without bytes is passed on as empty data, because absent means that no item
          // exists.
          current = statement->blob(1).value_or(Data());
          break;
        case Step::done:
          break;
        case Step::uniquenessViolated:
        case Step::failed:
          Console::log("keychain: " + connection->errorMessage());
          return errSecIO;
      }
    }
    // Other writers wait while this runs and give up after the busy timeout, so `change` should be
    // quick.
    const auto replacement = change(current);
    if (!replacement) return errSecSuccess;
    if (!row) {
      KeychainItem item = itemToAdd;
      // The replacement overrides value data that itemToAdd may carry. The insert can still report
      // a duplicate when the key belongs to an item the filter did not match.
      item.valueData = *replacement;
      KeychainSchema::fillPrimaryKey(item);
      return insertOne(*connection, item);
    }
    // The rowid confines the write to the row that was read, even if the filter matches several.
    return runWrite(*connection,
                    std::string("UPDATE ") + KeychainSchema::kTable + " SET " + KeychainSchema::kValueColumn +
                        " = ? WHERE rowid = ?",
                    {*replacement, *row});
  });
}

// Deletes all matches, so a filter with nothing set empties the given groups.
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
