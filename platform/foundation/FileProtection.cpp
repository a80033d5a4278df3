/*
 * Creates empty files and remembers their protection class in a mutex-guarded map keyed by path,
 * which lasts as long as the process.
 */
#include "platform/foundation/FileProtection.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::filesystem::path, FileProtection::Class> classes;
};

Registry& registry() {
  static Registry shared;
  return shared;
}

}  // namespace

// O_TRUNC empties an existing file, and O_NONBLOCK makes the open fail instead of hanging on a
// FIFO without a reader.
bool FileProtection::createFile(const std::filesystem::path& path, Class protection) {
  // The phone's alone, as every kept file is.
  const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0600);
  if (created < 0) return false;
  ::close(created);
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  // Normalizing makes "a/./b" and "a/b" one key. It works on the text alone, so symbolic links are
  // not resolved.
  shared.classes[path.lexically_normal()] = protection;
  return true;
}

std::optional<FileProtection::Class> FileProtection::protectionOfItem(const std::filesystem::path& path) {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  const auto found = shared.classes.find(path.lexically_normal());
  if (found == shared.classes.end()) return std::nullopt;
  return found->second;
}

// Forgets the recorded classes; the files stay on disk.
void FileProtection::reset() {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  shared.classes.clear();
}

}  // namespace platform
