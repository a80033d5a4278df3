#include "platform/foundation/DeviceDirectory.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace platform {
namespace fs = std::filesystem;
namespace {

struct RootHolder {
  std::mutex mutex;
  fs::path root;
};

RootHolder& rootHolder() {
  static RootHolder holder;
  return holder;
}

fs::path ensured(fs::path folder) {
  fs::create_directories(folder);
  return folder;
}

}  // namespace

void DeviceDirectory::use(fs::path root) {
  if (!root.empty()) fs::create_directories(root);
  auto& holder = rootHolder();
  std::lock_guard lock(holder.mutex);
  holder.root = std::move(root);
}

fs::path DeviceDirectory::root() {
  auto& holder = rootHolder();
  std::lock_guard lock(holder.mutex);
  if (holder.root.empty()) throw std::logic_error("no device directory is in use");
  return holder.root;
}

fs::path DeviceDirectory::keychainDatabase() { return ensured(root() / "Keychain") / "keychain.sqlite"; }

fs::path DeviceDirectory::appContainer() { return ensured(root() / "App"); }

fs::path DeviceDirectory::documents() { return ensured(appContainer() / "Documents"); }

fs::path DeviceDirectory::library() { return ensured(appContainer() / "Library"); }

fs::path DeviceDirectory::caches() { return ensured(library() / "Caches"); }

fs::path DeviceDirectory::preferences() { return ensured(library() / "Preferences"); }

fs::path DeviceDirectory::appGroupContainer(const std::string& group) {
  return ensured(root() / "AppGroups" / group);
}

void DeviceDirectory::reinstallApp() { fs::remove_all(root() / "App"); }

TemporaryDeviceDirectory::TemporaryDeviceDirectory() {
  std::string pattern = (fs::temp_directory_path() / "keyvant-device-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a device directory");
  path_ = pattern;
  {
    auto& holder = rootHolder();
    std::lock_guard lock(holder.mutex);
    previous_ = holder.root;
  }
  DeviceDirectory::use(path_);
}

TemporaryDeviceDirectory::~TemporaryDeviceDirectory() {
  DeviceDirectory::use(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace platform
