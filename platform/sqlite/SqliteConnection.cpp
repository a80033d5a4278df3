/*
 * Opens a SQLite file and wraps its handle, turning SQLite's result codes into booleans, null
 * pointers and log lines. open sets the error code mode and busy timeout before handing the
 * connection out, and prepare yields the SqliteStatement objects that bind and step. The error
 * text and code describe the latest call on the handle, so they must be read before another call
 * is made.
 */
#include "platform/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <optional>

#include "platform/foundation/Console.h"
#include "platform/foundation/DatabaseFile.h"
#include "platform/foundation/UnreadableFile.h"

namespace platform::sqlite {
namespace {

// One callback serves every text test: the function to run travels as SQLite's user data, set in
// defineTextTest.
void runTextTest(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
  const auto test = reinterpret_cast<SqliteConnection::TextTest>(sqlite3_user_data(context));
  const auto textOf = [](sqlite3_value* value) -> std::optional<std::string_view> {
    // Checked before reading, because sqlite3_value_text would turn a number into text and let it
    // match.
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* start = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int length = sqlite3_value_bytes(value);
    return start ? std::string_view(start, static_cast<std::size_t>(length)) : std::string_view();
  };
  const auto text = textOf(arguments[0]);
  const auto operand = textOf(arguments[1]);
  sqlite3_result_int(context, text && operand && test(*text, *operand) ? 1 : 0);
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::filesystem::path& path,
                                                         std::chrono::milliseconds busyTimeout) {
  if (!DatabaseFile::prepare(path)) {
    Console::log("sqlite: cannot open " + path.string() + ": it is not a file");
    return nullptr;
  }
  sqlite3* database = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Wrapped before the result is checked: a failed open usually still yields a handle, which
  // supplies the message and has to be closed.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(database));
  if (opened != SQLITE_OK) {
    Console::log("sqlite: cannot open " + path.string() + ": " + connection->errorMessage());
    return nullptr;
  }
  // Without extended codes a step would report plain SQLITE_CONSTRAINT, and SqliteStatement::step
  // could not pick out a uniqueness violation.
  sqlite3_extended_result_codes(database, 1);
  sqlite3_busy_timeout(database, static_cast<int>(busyTimeout.count()));
  return connection;
}

SqliteConnection::SqliteConnection(sqlite3* database) : database_(database) {}

// The v2 close accepts null and, if statements are still unfinalised, puts off the real closing
// until they are gone.
SqliteConnection::~SqliteConnection() { sqlite3_close_v2(database_); }

bool SqliteConnection::execute(const std::string& sql) {
  if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Console::log("sqlite: " + errorMessage());
  return false;
}

std::unique_ptr<SqliteStatement> SqliteConnection::prepare(const std::string& sql) {
  auto statement = prepareQuietly(sql);
  if (!statement) Console::log("sqlite: " + errorMessage());
  return statement;
}

std::unique_ptr<SqliteStatement> SqliteConnection::prepareQuietly(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  // Only the first statement in the text is compiled. Blank or comment-only SQL gives SQLITE_OK
  // with a null statement, so it comes back wrapped, not absent.
  return std::make_unique<SqliteStatement>(statement);
}

bool SqliteConnection::defineTextTest(const std::string& name, TextTest test) {
  return sqlite3_create_function_v2(database_, name.c_str(), 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                    reinterpret_cast<void*>(test), runTextTest, nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
}

int SqliteConnection::changes() const { return sqlite3_changes(database_); }

std::int64_t SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(database_); }

std::string SqliteConnection::errorMessage() const {
  // The handle is null when SQLite could not allocate it, so there is nothing to ask for a
  // message.
  return database_ == nullptr ? "out of memory" : sqlite3_errmsg(database_);
}

bool SqliteConnection::lastErrorIsUnreadableFile() const {
  return database_ != nullptr && UnreadableFile::isUnreadableDatabase(sqlite3_extended_errcode(database_));
}

}  // namespace platform::sqlite
