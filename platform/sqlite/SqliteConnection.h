#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sqlite/SqliteStatement.h"

struct sqlite3;

namespace platform::sqlite {

// One open SQLite database file; closed on destruction. Used by one thread at a time.
class SqliteConnection {
 public:
  // Creates the file, readable by its owner only, when it does not exist. Absent on failure, and
  // for something other than a file at `path` (see DatabaseFile), which is never opened.
  static std::unique_ptr<SqliteConnection> open(const std::filesystem::path& path,
                                                std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // A test of two texts, as an SQL function of two arguments: 1 when both are text and it holds,
  // else 0 (NULL and numbers never hold). Deterministic, so SQLite may call it as it plans.
  using TextTest = bool (*)(std::string_view text, std::string_view operand);
  bool defineTextTest(const std::string& name, TextTest test);

  // Runs statements that return no rows.
  bool execute(const std::string& sql);
  // Absent, with the reason logged, when `sql` does not compile.
  std::unique_ptr<SqliteStatement> prepare(const std::string& sql);
  // The same without the log line, for a caller that expects the failure and reads its reason.
  std::unique_ptr<SqliteStatement> prepareQuietly(const std::string& sql);
  // Rows changed by the last insert, update or delete.
  int changes() const;
  // The row id of the last successful insert.
  std::int64_t lastInsertRowId() const;
  std::string errorMessage() const;
  // Whether the last failure says the file is no database, or a damaged one.
  bool lastErrorIsUnreadableFile() const;

 private:
  explicit SqliteConnection(sqlite3* database);

  sqlite3* database_;
};

}  // namespace platform::sqlite
