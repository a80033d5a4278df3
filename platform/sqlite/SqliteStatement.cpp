/*
 * Binds values to a prepared SQLite statement, steps it and reads the columns of the current row.
 * Column reads are meaningful only after step has returned Step::row. bind has to come before the
 * first step: nothing here resets the statement, and SQLite refuses to bind one that has been
 * stepped.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <limits>

namespace platform::sqlite {
namespace {

// SQLite takes these lengths as int, so a larger size would not survive the cast.
bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

// SQLITE_TRANSIENT makes SQLite copy text and bytes, so the caller's values may go once this
// returns.
int bindOne(sqlite3_stmt* statement, int index, const SqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (!fitsInt(text->size())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                             SQLITE_TRANSIENT);
  }
  if (const auto* bytes = std::get_if<Data>(&value)) {
    if (!fitsInt(bytes->size())) return SQLITE_TOOBIG;
    // A null pointer would bind NULL, not an empty blob.
    static const std::uint8_t kNothing = 0;
    const void* start = bytes->empty() ? &kNothing : bytes->data();
    return sqlite3_bind_blob(statement, index, start, static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
  }
  if (const auto* number = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *number);
  if (const auto* number = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *number);
  // What is left is std::monostate, which stands for NULL.
  return sqlite3_bind_null(statement, index);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

bool SqliteStatement::bind(const std::vector<SqlValue>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1. The first failure, such
    // as more values than parameters, ends the loop with the earlier ones still bound.
    if (bindOne(statement_, static_cast<int>(i + 1), values[i]) != SQLITE_OK) return false;
  }
  return true;
}

SqliteStatement::Step SqliteStatement::step() {
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
      return Step::row;
    case SQLITE_DONE:
      return Step::done;
    // Seen only with extended result codes on, as SqliteConnection::open sets them. A duplicate in
    // a UNIQUE column lands here; one in a primary key has its own code and ends in failed.
    case SQLITE_CONSTRAINT_UNIQUE:
      return Step::uniquenessViolated;
    default:
      return Step::failed;
  }
}

std::optional<std::string> SqliteStatement::text(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  const auto* start = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // Read after the text, so that it counts the bytes of the converted UTF-8.
  const int length = sqlite3_column_bytes(statement_, column);
  return start == nullptr ? std::string() : std::string(start, static_cast<std::size_t>(length));
}

std::optional<Data> SqliteStatement::blob(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  const auto* start = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int length = sqlite3_column_bytes(statement_, column);
  // SQLite gives a null pointer for an empty blob, which is thus kept apart from a NULL column.
  return start == nullptr ? Data() : Data(start, start + length);
}

// NULL reads as 0, so ask isNull where the difference matters.
std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

}  // namespace platform::sqlite
