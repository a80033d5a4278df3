#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Data.h"

struct sqlite3_stmt;

namespace platform::sqlite {

// A value bound into a statement: NULL, text, bytes, integer or real.
using SqlValue = std::variant<std::monostate, std::string, Data, std::int64_t, double>;

// One prepared statement; finalised on destruction.
class SqliteStatement {
 public:
  enum class Step { row, done, uniquenessViolated, failed };

  explicit SqliteStatement(sqlite3_stmt* statement);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Binds `values` to the parameters in order.
  bool bind(const std::vector<SqlValue>& values);
  Step step();

  // Absent for a NULL column.
  std::optional<std::string> text(int column) const;
  std::optional<Data> blob(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace platform::sqlite
