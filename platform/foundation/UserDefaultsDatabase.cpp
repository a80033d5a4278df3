#include "platform/foundation/UserDefaultsDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/foundation/Console.h"
#include "platform/foundation/DatabaseFile.h"
#include "platform/foundation/UnreadableFile.h"

namespace platform {
namespace {

// Long enough for another process to finish its write; writes are a single row each.
constexpr int kBusyTimeoutMilliseconds = 10'000;

struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void logFailure(sqlite3* connection, const std::filesystem::path& file, std::string_view action) {
  Console::log("UserDefaults: cannot " + std::string(action) + " in " + file.string() + ": " +
               (connection != nullptr ? sqlite3_errmsg(connection) : "out of memory"));
}

bool execute(sqlite3* connection, const char* sql) {
  return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Opened {
  Connection connection;
  int status = SQLITE_OK;
};

Opened tryOpen(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int status = sqlite3_open_v2(file.c_str(), &raw,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection connection(raw);
  if (status == SQLITE_OK) {
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    status = sqlite3_exec(raw, "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (status == SQLITE_OK) return {std::move(connection), status};
  }
  logFailure(raw, file, "open the store");
  return {nullptr, status};
}

// An unreadable store is set aside, with its journal, and a fresh one takes its place: every
// later write would fail on it, and what it held can still be rescued from the copy.
void setAside(const std::filesystem::path& file) {
  const auto aside = UnreadableFile::setAsideDatabase(file);
  // Another process may have set it aside first.
  if (!aside) return;
  Console::log("UserDefaults: the store " + file.string() + " cannot be read; it is set aside as " +
               aside->string() + " and a new one is started");
}

// A new store takes its name only once its table is made, so that no process meets it empty: an
// empty file in a store's place is none SQLite wrote, and is set aside as one that cannot be read.
// When another process made it first, theirs stays.
void makeStore(const std::filesystem::path& file) {
  std::string temporary = file.string() + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return;
  ::close(descriptor);
  if (tryOpen(temporary).connection) ::link(temporary.c_str(), file.c_str());
  ::unlink(temporary.c_str());
}

bool isEmptyFile(const std::filesystem::path& file) {
  struct stat status {};
  return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

Connection open(const std::filesystem::path& file) {
  if (isEmptyFile(file)) setAside(file);
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) makeStore(file);
  if (!DatabaseFile::prepare(file)) {
    setAside(file);
    if (!DatabaseFile::prepare(file)) return nullptr;
  }
  auto opened = tryOpen(file);
  if (opened.connection || !UnreadableFile::isUnreadableDatabase(opened.status))
    return std::move(opened.connection);
  setAside(file);
  return tryOpen(file).connection;
}

Statement prepare(sqlite3* connection, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
  return Statement(raw);
}

bool bindKey(sqlite3_stmt* statement, const std::string& key) {
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
         SQLITE_OK;
}

Data blobColumn(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes == nullptr ? Data() : Data(bytes, bytes + size);
}

// Runs `change` inside a write transaction, taken at once so that two writers never deadlock
// trying to upgrade their locks; anything that fails rolls the whole change back.
bool writeTransaction(const std::filesystem::path& file, std::string_view action,
                      const std::function<bool(sqlite3*)>& change) {
  const Connection connection = open(file);
  if (!connection) return false;
  if (execute(connection.get(), "BEGIN IMMEDIATE") && change(connection.get()) &&
      execute(connection.get(), "COMMIT")) {
    return true;
  }
  logFailure(connection.get(), file, action);
  execute(connection.get(), "ROLLBACK");
  return false;
}

// The value under `key`, absent when the store holds none; the outer one absent when the store
// cannot be read now.
std::optional<std::optional<Data>> lookUp(const std::filesystem::path& file, const std::string& key) {
  const Connection connection = open(file);
  if (!connection) return std::nullopt;
  const Statement statement = prepare(connection.get(), "SELECT value FROM defaults WHERE key = ?");
  if (!statement || !bindKey(statement.get(), key)) {
    logFailure(connection.get(), file, "read");
    return std::nullopt;
  }
  const int status = sqlite3_step(statement.get());
  if (status == SQLITE_ROW) return blobColumn(statement.get(), 0);
  if (status == SQLITE_DONE) return std::make_optional(std::optional<Data>());
  logFailure(connection.get(), file, "read");
  return std::nullopt;
}

}  // namespace

std::optional<Data> UserDefaultsDatabase::read(const std::string& key) const {
  return lookUp(file_, key).value_or(std::nullopt);
}

std::optional<bool> UserDefaultsDatabase::holds(const std::string& key) const {
  const auto found = lookUp(file_, key);
  if (!found) return std::nullopt;
  return found->has_value();
}

std::map<std::string, Data> UserDefaultsDatabase::readAll() const {
  std::map<std::string, Data> entries;
  const Connection connection = open(file_);
  if (!connection) return entries;
  const Statement statement = prepare(connection.get(), "SELECT key, value FROM defaults");
  int status = statement ? sqlite3_step(statement.get()) : SQLITE_ERROR;
  for (; status == SQLITE_ROW; status = sqlite3_step(statement.get())) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    const int keySize = sqlite3_column_bytes(statement.get(), 0);
    if (key != nullptr)
      entries.emplace(std::string(key, static_cast<std::size_t>(keySize)), blobColumn(statement.get(), 1));
  }
  if (status != SQLITE_DONE) {
    logFailure(connection.get(), file_, "read all entries");
    return {};
  }
  return entries;
}

bool UserDefaultsDatabase::write(const std::string& key, const Data& value) {
  // An empty vector may have no buffer, and a null pointer would bind NULL instead of an empty blob.
  const void* bytes = value.empty() ? static_cast<const void*>("") : value.data();
  return writeTransaction(file_, "write", [&](sqlite3* connection) {
    const Statement statement =
        prepare(connection, "INSERT OR REPLACE INTO defaults (key, value) VALUES (?, ?)");
    return statement && bindKey(statement.get(), key) &&
           sqlite3_bind_blob64(statement.get(), 2, bytes, value.size(), SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_step(statement.get()) == SQLITE_DONE;
  });
}

bool UserDefaultsDatabase::remove(const std::string& key) {
  return writeTransaction(file_, "remove", [&](sqlite3* connection) {
    const Statement statement = prepare(connection, "DELETE FROM defaults WHERE key = ?");
    return statement && bindKey(statement.get(), key) && sqlite3_step(statement.get()) == SQLITE_DONE;
  });
}

bool UserDefaultsDatabase::removeAll() {
  return writeTransaction(file_, "remove all entries",
                          [](sqlite3* connection) { return execute(connection, "DELETE FROM defaults"); });
}

}  // namespace platform
