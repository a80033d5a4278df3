#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// An open file for appending: writes go to its end, and the offset says how large it has grown.
// One owner at a time; not for sharing between threads without the owner's own lock.
class FileHandle {
 public:
  // Absent when the file is missing or cannot be opened for writing.
  static std::unique_ptr<FileHandle> forWritingAtPath(const std::filesystem::path& path);
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  std::uint64_t seekToEndOfFile();
  // Writes every byte, retrying short writes; false when the file refused them.
  bool writeData(std::string_view bytes) { return writeAll(descriptor_, bytes); }
  static bool writeAll(int descriptor, std::string_view bytes);
  std::uint64_t offsetInFile() const;
  // Flushes what was written to the disk.
  void synchronizeFile();
  // Later writes fail; the descriptor goes back to the system.
  void closeFile();
  // -1 once closed.
  int fileDescriptor() const { return descriptor_; }

 private:
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace platform
