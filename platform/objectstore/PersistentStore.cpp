/*
 * Maps a model's entities to SQLite tables and turns reads, grouped reads and changes into SQL. A
 * store leaves open only after ensureSchema has matched the tables to the model, so later
 * statements can name every modelled column. Entity names are looked up in the model before they
 * enter the SQL text, while values are bound as arguments. One connection serves all threads, and
 * the mutex is held while a statement is prepared, stepped and read. Changes run inside one
 * transaction, which is rolled back if any of them fails.
 */
#include "platform/objectstore/PersistentStore.h"

#include <chrono>
#include <set>

#include "platform/foundation/Console.h"
#include "platform/objectstore/SqlSelection.h"
#include "platform/sqlite/SqliteConnection.h"

namespace platform::objectstore {
namespace {

using sqlite::SqliteStatement;
using sqlite::SqlValue;

constexpr auto kBusyTimeout = std::chrono::seconds(5);
constexpr const char* kPrimaryKeyColumn = SqlSelection::kPrimaryKeyColumn;

std::string quoted(const std::string& name) { return SqlSelection::quoted(name); }

// The integer widths and booleans share one SQLite type, so the column does not enforce a width;
// valueFits does that before a write.
const char* columnType(AttributeType type) {
  switch (type) {
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
    case AttributeType::boolean:
      return "INTEGER";
    case AttributeType::real:
      return "REAL";
    case AttributeType::text:
      return "TEXT";
  }
  return "TEXT";
}

// SQLite has no boolean type, so a flag is stored as 1 or 0, and valueOf turns it back. An absent
// value is bound as NULL.
SqlValue sqlValueOf(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return std::int64_t{*flag ? 1 : 0};
  return std::monostate{};
}

// The attribute's type, not the stored one, picks the alternative of the result; this is how a 1
// in an INTEGER column comes back as true for a boolean and as an integer elsewhere. NULL is
// tested first, since it reads as absent for every type.
Value valueOf(const SqliteStatement& row, int column, AttributeType type) {
  if (row.isNull(column)) return std::monostate{};
  switch (type) {
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
      return row.integer(column);
    case AttributeType::boolean:
      return row.integer(column) != 0;
    case AttributeType::real:
      return row.real(column);
    case AttributeType::text:
      return row.text(column).value_or("");
  }
  return std::monostate{};
}

// Values must follow the order of the placeholders in the SQL: those of the condition, then LIMIT,
// then OFFSET. A selection with two arguments, limit 0 and offset 20 binds the two, then -1 and
// 20. Use it only for statements that end in both clauses.
std::vector<SqlValue> argumentsOf(const SqlSelection& selection) {
  std::vector<SqlValue> arguments;
  for (const auto& value : selection.arguments) arguments.push_back(sqlValueOf(value));
  // LIMIT -1: every row.
  arguments.emplace_back(selection.limit > 0 ? static_cast<std::int64_t>(selection.limit) : std::int64_t{-1});
  arguments.emplace_back(static_cast<std::int64_t>(selection.offset));
  return arguments;
}

}  // namespace

// The selection functions are defined before the store exists, so no query can run without them.
// Null on any failure, including a schema that cannot be brought up to the model.
std::shared_ptr<PersistentStore> PersistentStore::open(const std::filesystem::path& path, ObjectModel model) {
  auto connection = sqlite::SqliteConnection::open(path, kBusyTimeout);
  if (!connection || !SqlSelection::defineFunctions(*connection)) return nullptr;
  std::shared_ptr<PersistentStore> store(new PersistentStore(path, std::move(model), std::move(connection)));
  if (!store->ensureSchema()) return nullptr;
  return store;
}

PersistentStore::PersistentStore(std::filesystem::path path, ObjectModel model,
                                 std::unique_ptr<sqlite::SqliteConnection> connection)
    : path_(std::move(path)), model_(std::move(model)), connection_(std::move(connection)) {}

// Defined here because the header only declares SqliteConnection, and the unique_ptr needs the
// complete type to destroy it.
PersistentStore::~PersistentStore() = default;

bool PersistentStore::ensureSchema() {
  std::lock_guard lock(mutex_);
  // Takes the write lock at once, so no other connection can alter a table between the reading of
  // its columns and the adding of the missing ones.
  if (!connection_->execute("BEGIN IMMEDIATE")) return false;
  bool done = true;
  for (const auto& entity : model_.entities) {
    // Once a step has failed, done stays false and the later statements are skipped, up to the
    // rollback. AUTOINCREMENT keeps the key of a deleted row from being given to a new one.
    done = done && connection_->execute("CREATE TABLE IF NOT EXISTS " + quoted(entity.name) + " (" +
                                        kPrimaryKeyColumn + " INTEGER PRIMARY KEY AUTOINCREMENT)");
    std::set<std::string> columns;
    if (auto info = connection_->prepare("PRAGMA table_info(" + quoted(entity.name) + ")")) {
      while (info->step() == SqliteStatement::Step::row) columns.insert(info->text(1).value_or(""));
    }
    // Columns are only added: rows already there read as absent for a new attribute, and a column
    // the model no longer names stays in the table. A changed attribute type does not alter an
    // existing column.
    for (const auto& attribute : entity.attributes) {
      if (columns.contains(attribute.name)) continue;
      done = done && connection_->execute("ALTER TABLE " + quoted(entity.name) + " ADD COLUMN " +
                                          quoted(attribute.name) + " " + columnType(attribute.type));
    }
  }
  done = done && connection_->execute("PRAGMA user_version = " + std::to_string(model_.version));
  connection_->execute(done ? "COMMIT" : "ROLLBACK");
  if (!done) Console::log("object store: cannot prepare " + path_.string() + ": " + connection_->errorMessage());
  return done;
}

std::optional<std::vector<PersistentStore::Row>> PersistentStore::rows(const std::string& entity) const {
  return rows(entity, SqlSelection());
}

std::optional<std::vector<PersistentStore::Row>> PersistentStore::rows(const std::string& entity,
                                                                       const SqlSelection& selection) const {
  const auto* description = model_.entity(entity);
  if (!description) return std::nullopt;
  // The key is column 0 and the attributes follow in model order, so attribute 0 is read from
  // column 1. The reading loop below relies on this order.
  std::string sql = std::string("SELECT ") + kPrimaryKeyColumn;
  for (const auto& attribute : description->attributes) sql += ", " + quoted(attribute.name);
  sql += " FROM " + quoted(entity) + " WHERE (" + selection.condition + ") ORDER BY " + selection.order +
         " LIMIT ? OFFSET ?";
  // Locked before the statement is made, so the statement is also destroyed before the lock is
  // released.
  std::lock_guard lock(mutex_);
  const auto statement = connection_->prepare(sql);
  if (!statement || !statement->bind(argumentsOf(selection))) return std::nullopt;
  std::vector<Row> rows;
  for (auto step = statement->step(); step != SqliteStatement::Step::done; step = statement->step()) {
    // An error midway drops the rows read so far; a caller never takes a partial answer for a full
    // one.
    if (step != SqliteStatement::Step::row) return std::nullopt;
    Row row{statement->integer(0), {}};
    for (std::size_t index = 0; index < description->attributes.size(); ++index) {
      const auto& attribute = description->attributes[index];
      row.values[attribute.name] = valueOf(*statement, static_cast<int>(index + 1), attribute.type);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Absent when newestKey or a grouping name is not an attribute, or when groupBy is empty. Grouping
// by two attributes puts them in columns 0 and 1 and the greatest value in column 2. Rows with
// NULL in a grouping column form one group, and a group whose greatest value is NULL comes last,
// as SQLite sorts NULL lowest.
std::optional<std::vector<PersistentStore::Group>> PersistentStore::groups(const std::string& entity,
                                                                           const SqlSelection& selection,
                                                                           const std::vector<std::string>& groupBy,
                                                                           const std::string& newestKey) const {
  const auto* description = model_.entity(entity);
  const auto* newest = description ? description->attribute(newestKey) : nullptr;
  if (!newest) return std::nullopt;
  std::vector<const Attribute*> keys;
  std::string columns;
  for (const auto& name : groupBy) {
    const auto* attribute = description->attribute(name);
    if (!attribute) return std::nullopt;
    keys.push_back(attribute);
    columns += (columns.empty() ? "" : ", ") + quoted(name);
  }
  if (keys.empty()) return std::nullopt;
  const auto newestColumn = "MAX(" + quoted(newestKey) + ")";
  const auto sql = "SELECT " + columns + ", " + newestColumn + " FROM " + quoted(entity) + " WHERE (" +
                   selection.condition + ") GROUP BY " + columns + " ORDER BY " + newestColumn + " DESC, MIN(" +
                   kPrimaryKeyColumn + ") LIMIT ? OFFSET ?";
  std::lock_guard lock(mutex_);
  const auto statement = connection_->prepare(sql);
  if (!statement || !statement->bind(argumentsOf(selection))) return std::nullopt;
  std::vector<Group> groups;
  for (auto step = statement->step(); step != SqliteStatement::Step::done; step = statement->step()) {
    if (step != SqliteStatement::Step::row) return std::nullopt;
    Group group;
    for (std::size_t index = 0; index < keys.size(); ++index) {
      group[keys[index]->name] = valueOf(*statement, static_cast<int>(index), keys[index]->type);
    }
    group[newestKey] = valueOf(*statement, static_cast<int>(keys.size()), newest->type);
    groups.push_back(std::move(group));
  }
  return groups;
}

// False also stands for an unknown entity or a failed read, so it does not prove that the row is
// gone.
bool PersistentStore::exists(const std::string& entity, std::int64_t primaryKey) const {
  if (!model_.entity(entity)) return false;
  std::lock_guard lock(mutex_);
  const auto statement = connection_->prepare("SELECT 1 FROM " + quoted(entity) + " WHERE " + kPrimaryKeyColumn + " = ?");
  return statement && statement->bind({primaryKey}) && statement->step() == SqliteStatement::Step::row;
}

// Runs one change; the caller must hold the mutex and have a transaction open, as a false here
// leaves earlier changes for it to roll back. Insert and update write every attribute of the
// model, and one missing from the change becomes NULL, so an update must carry the whole object
// and not just its edits. Names the model lacks are ignored.
bool PersistentStore::applyOne(const Change& change, std::vector<std::int64_t>& insertedKeys) {
  const auto* description = model_.entity(change.entity);
  if (!description) return false;
  std::vector<SqlValue> values;
  std::string sql;
  if (change.kind == Change::Kind::remove) {
    sql = "DELETE FROM " + quoted(change.entity) + " WHERE " + kPrimaryKeyColumn + " = ?";
    values.emplace_back(change.primaryKey);
  } else {
    std::string columns;
    std::string placeholders;
    for (const auto& attribute : description->attributes) {
      const auto found = change.values.find(attribute.name);
      const Value value = found == change.values.end() ? Value() : found->second;
      if (!valueFits(value, attribute.type)) {
        Console::log("object store: " + change.entity + "." + attribute.name + " does not hold its type");
        return false;
      }
      if (!columns.empty()) columns += ", ";
      if (!placeholders.empty()) placeholders += ", ";
      if (change.kind == Change::Kind::insert) {
        columns += quoted(attribute.name);
        placeholders += "?";
      } else {
        columns += quoted(attribute.name) + " = ?";
      }
      values.push_back(sqlValueOf(value));
    }
    if (change.kind == Change::Kind::insert) {
      // SQLite does not accept an empty column list, so an entity without attributes needs this
      // form to get its key.
      sql = columns.empty() ? "INSERT INTO " + quoted(change.entity) + " DEFAULT VALUES"
                            : "INSERT INTO " + quoted(change.entity) + " (" + columns + ") VALUES (" +
                                  placeholders + ")";
    } else {
      // With no attributes there is nothing to set, and an UPDATE with an empty SET would not
      // parse.
      if (columns.empty()) return true;
      sql = "UPDATE " + quoted(change.entity) + " SET " + columns + " WHERE " + kPrimaryKeyColumn + " = ?";
      // The key goes last, since its placeholder follows those of the SET list.
      values.emplace_back(change.primaryKey);
    }
  }
  const auto statement = connection_->prepare(sql);
  if (!statement || !statement->bind(values) || statement->step() != SqliteStatement::Step::done) return false;
  // Read at once, under the caller's lock, before another insert on this connection replaces it.
  if (change.kind == Change::Kind::insert) insertedKeys.push_back(connection_->lastInsertRowId());
  return true;
}

// Only inserts add a key: insert, update, insert gives two keys, the second for the third change.
// No changes gives an empty list, which is success and differs from absent.
std::optional<std::vector<std::int64_t>> PersistentStore::apply(const std::vector<Change>& changes) {
  std::lock_guard lock(mutex_);
  if (!connection_->execute("BEGIN IMMEDIATE")) return std::nullopt;
  std::vector<std::int64_t> insertedKeys;
  for (const auto& change : changes) {
    if (!applyOne(change, insertedKeys)) {
      Console::log("object store: save failed: " + connection_->errorMessage());
      connection_->execute("ROLLBACK");
      return std::nullopt;
    }
  }
  if (!connection_->execute("COMMIT")) {
    // A commit that fails, as on a busy file, can leave the transaction open, and the next BEGIN
    // would then fail.
    connection_->execute("ROLLBACK");
    return std::nullopt;
  }
  return insertedKeys;
}

bool PersistentStore::deleteAll(const std::string& entity) {
  if (!model_.entity(entity)) return false;
  std::lock_guard lock(mutex_);
  return connection_->execute("DELETE FROM " + quoted(entity));
}

// Binds the condition's arguments alone, because this statement has no LIMIT or OFFSET for
// argumentsOf to fill. Matching no row still counts as success.
bool PersistentStore::deleteAll(const std::string& entity, const SqlSelection& selection) {
  if (!model_.entity(entity)) return false;
  std::vector<SqlValue> arguments;
  for (const auto& value : selection.arguments) arguments.push_back(sqlValueOf(value));
  std::lock_guard lock(mutex_);
  const auto statement =
      connection_->prepare("DELETE FROM " + quoted(entity) + " WHERE (" + selection.condition + ")");
  return statement && statement->bind(arguments) && statement->step() == SqliteStatement::Step::done;
}

}  // namespace platform::objectstore
