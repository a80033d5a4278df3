#pragma once

#include <filesystem>

namespace platform::objectstore {

// What SQLite finds of a store's file before the store is trusted with it. Any thread.
class StoreFileCheck {
 public:
  // Whether the file at `path` is no database at all (something other than a file among them), or
  // one whose pages SQLite finds damaged: a store on it may open, yet fails its reads. False for a
  // missing file and for one busy or out of reach for now.
  static bool isDamaged(const std::filesystem::path& path);
};

}  // namespace platform::objectstore
