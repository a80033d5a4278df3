#include "platform/foundation/FileProtection.h"

#include <cstdio>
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

bool FileProtection::createFile(const std::filesystem::path& path, Class protection) {
  auto* created = std::fopen(path.c_str(), "wb");
  if (!created) return false;
  std::fclose(created);
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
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

void FileProtection::reset() {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  shared.classes.clear();
}

}  // namespace platform
