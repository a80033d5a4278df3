#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace platform {

// One user-defaults suite on disk: a SQLite table of keys and encoded values. Each call opens the
// file afresh, so a reinstall that deleted it, or a new device directory, is seen at once, and
// every write is a transaction that other threads and processes wait for.
class UserDefaultsDatabase {
 public:
  explicit UserDefaultsDatabase(std::filesystem::path file) : file_(std::move(file)) {}

  // Absent when the key is missing or the file cannot be read.
  std::optional<Data> read(const std::string& key) const;
  // Whether the store holds `key`; absent when it cannot be read now.
  std::optional<bool> holds(const std::string& key) const;
  std::map<std::string, Data> readAll() const;

  bool write(const std::string& key, const Data& value);
  bool remove(const std::string& key);
  bool removeAll();

 private:
  std::filesystem::path file_;
};

}  // namespace platform
