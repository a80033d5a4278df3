#pragma once

#include <filesystem>

namespace platform {

// The file of a store SQLite keeps (the keychain, a settings store, an object store), looked at
// before SQLite opens it: SQLite opens and reads its files blocking, and a pipe in the place of the
// file, or of one of its journals, would hold the caller for good.
class DatabaseFile {
 public:
  // Whether something other than a plain file (a pipe, a device, a folder, a link) is at `file`: no
  // store can be read from it, and it is set aside as a damaged one is. Opens nothing.
  static bool isOtherThanAFile(const std::filesystem::path& file);
  // Readies `file` for SQLite: made when missing, its owner's alone; a journal beside it that is no
  // plain file holds nothing SQLite wrote, and is set aside. False, with nothing opened, when the
  // file is other than a file or such a journal cannot be set aside: the store cannot be used.
  static bool prepare(const std::filesystem::path& file);
};

}  // namespace platform
