#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ObjectModel.h"
#include "platform/objectstore/Predicate.h"

namespace platform::sqlite {
class SqliteConnection;
}

namespace platform::objectstore {

// A fetch request said in SQL over its entity's table, made only where SQL answers exactly as the
// request does in memory: the same rows (absent values, Booleans, case folding by Unicode) in the
// same order (absent lowest, ties in row order).
class SqlSelection {
 public:
  static constexpr const char* kPrimaryKeyColumn = "Z_PK";

  std::string condition = "1";
  std::vector<Value> arguments;
  std::string order = kPrimaryKeyColumn;
  // 0: no limit.
  std::size_t limit = 0;
  std::size_t offset = 0;

  // Absent where the request names a key its entity lacks, or compares an attribute with a value
  // of another kind than the attribute holds.
  static std::optional<SqlSelection> of(const FetchRequest& request, const EntityDescription& entity);
  // The functions the conditions call, defined on a connection that runs them.
  static bool defineFunctions(sqlite::SqliteConnection& connection);
  // A table or column name as SQL reads it.
  static std::string quoted(const std::string& name);

 private:
  static std::optional<std::string> conditionOf(const Predicate& predicate, const EntityDescription& entity,
                                                std::vector<Value>& arguments);
};

}  // namespace platform::objectstore
