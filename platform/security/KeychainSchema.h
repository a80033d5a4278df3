#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/security/KeychainAttributes.h"
#include "platform/security/KeychainItem.h"
#include "platform/sqlite/SqliteStatement.h"

namespace platform::security {

using sqlite::SqliteStatement;
using sqlite::SqlValue;

// How items lie in the keychain database: one table with a column per attribute, and the
// uniqueness each class's primary key asks for.
class KeychainSchema {
 public:
  static constexpr std::int64_t kVersion = 1;
  static constexpr const char* kTable = "items";
  static constexpr const char* kValueColumn = "value_data";

  static std::string creationStatements();
  // Unset primary-key attributes become empty, as the platform treats them: an item added
  // without an account is the item with the empty account.
  static void fillPrimaryKey(KeychainItem& item);
  // The present attributes, as (column, value) pairs.
  static std::vector<std::pair<std::string, SqlValue>> columnsOf(const KeychainAttributes& attributes);
  // The column list of a select whose rows itemFromRow reads.
  static std::string selectedColumns();
  // Absent when a stored code is not one of ours.
  static std::optional<KeychainItem> itemFromRow(const SqliteStatement& row);
};

}  // namespace platform::security
