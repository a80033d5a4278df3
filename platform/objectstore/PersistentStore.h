#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ObjectModel.h"

namespace platform::sqlite {
class SqliteConnection;
}

namespace platform::objectstore {

// The SQLite file of a model: one table per entity, a row per object. Any thread.
class SqlSelection;

class PersistentStore {
 public:
  struct Row {
    std::int64_t primaryKey = 0;
    std::map<std::string, Value> values;
  };
  struct Change {
    enum class Kind { insert, update, remove };
    Kind kind = Kind::insert;
    std::string entity;
    std::int64_t primaryKey = 0;  // update and remove
    std::map<std::string, Value> values;
  };

  // Creates the file and tables as needed and adds the attributes an older file lacks. Absent when
  // the file cannot be opened.
  static std::shared_ptr<PersistentStore> open(const std::filesystem::path& path, ObjectModel model);
  ~PersistentStore();

  const ObjectModel& model() const { return model_; }
  const std::filesystem::path& path() const { return path_; }

  // Absent when the entity has no table or the read fails.
  std::optional<std::vector<Row>> rows(const std::string& entity) const;
  // The rows the selection picks, in its order.
  std::optional<std::vector<Row>> rows(const std::string& entity, const SqlSelection& selection) const;
  // One dictionary per distinct value of `groupBy` among the selected rows, with `newestKey` holding
  // the group's greatest value: newest group first, ties in the order of their first rows. The
  // selection's limit and offset count groups; its order is not used.
  using Group = std::map<std::string, Value>;
  std::optional<std::vector<Group>> groups(const std::string& entity, const SqlSelection& selection,
                                           const std::vector<std::string>& groupBy,
                                           const std::string& newestKey) const;
  bool exists(const std::string& entity, std::int64_t primaryKey) const;
  // All or nothing; the primary keys of the inserts, in order.
  std::optional<std::vector<std::int64_t>> apply(const std::vector<Change>& changes);
  // Every row of the entity; false when it has no table or the delete fails.
  bool deleteAll(const std::string& entity);
  // The rows the selection's condition picks (its order, limit and offset are not used).
  bool deleteAll(const std::string& entity, const SqlSelection& selection);

 private:
  PersistentStore(std::filesystem::path path, ObjectModel model,
                  std::unique_ptr<sqlite::SqliteConnection> connection);
  bool ensureSchema();
  bool applyOne(const Change& change, std::vector<std::int64_t>& insertedKeys);

  std::filesystem::path path_;
  ObjectModel model_;
  mutable std::mutex mutex_;
  std::unique_ptr<sqlite::SqliteConnection> connection_;
};

}  // namespace platform::objectstore
