/*
 * Maps the kinds of storage to folders under one process-wide root and creates each folder as its
 * path is handed out. The root sits in a guarded static that use() sets; apart from
 * documentsIfAvailable(), the accessors go through root(), which throws until use() has been given
 * a non-empty path. They build on one another, so asking for caches also makes App and Library.
 */
#include "platform/foundation/DeviceDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/PrivateFolder.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

Guarded<fs::path>& devicesRoot() {
  static Guarded<fs::path> root;
  return root;
}

// What the phone keeps is its owner's alone: no other user of the machine reads or lists it.
void makeOwnerOnly(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ignored);
}

fs::path ensured(fs::path folder) {
  PrivateFolder::create(folder);
  return folder;
}

}  // namespace

void DeviceDirectory::use(fs::path root) {
  // An empty path makes no folder and puts the directory out of use, so root() throws again.
  if (!root.empty()) {
    PrivateFolder::create(root);
    makeOwnerOnly(root);
  }
  devicesRoot().set(std::move(root));
}

fs::path DeviceDirectory::root() {
  auto root = devicesRoot().get();
  if (root.empty()) throw std::logic_error("no device directory is in use");
  return root;
}

fs::path DeviceDirectory::keychainDatabase() { return ensured(root() / "Keychain") / "keychain.sqlite"; }

fs::path DeviceDirectory::appContainer() { return ensured(root() / "App"); }

fs::path DeviceDirectory::documents() { return ensured(appContainer() / "Documents"); }

std::optional<fs::path> DeviceDirectory::documentsIfAvailable() {
  // Read straight from the guarded value, since root() would throw where this has to return
  // nothing.
  const auto root = devicesRoot().get();
  if (root.empty()) return std::nullopt;
  auto folder = root / "App" / "Documents";
  std::error_code error;
  if (!PrivateFolder::create(folder, error)) return std::nullopt;
  return folder;
}

fs::path DeviceDirectory::library() { return ensured(appContainer() / "Library"); }

fs::path DeviceDirectory::caches() { return ensured(library() / "Caches"); }

fs::path DeviceDirectory::preferences() { return ensured(library() / "Preferences"); }

fs::path DeviceDirectory::temporaryDirectory() { return ensured(appContainer() / "tmp"); }

fs::path DeviceDirectory::appGroupContainer(const std::string& group) {
  return ensured(root() / "AppGroups" / group);
}

fs::path DeviceDirectory::extensionPreferences(const std::string& bundleIdentifier) {
  return ensured(root() / "Extensions" / bundleIdentifier / "Library" / "Preferences");
}

void DeviceDirectory::reinstallApp() {
  // Keychain and AppGroups are siblings of these two folders, so they are untouched.
  fs::remove_all(root() / "App");
  fs::remove_all(root() / "Extensions");
}

TemporaryDeviceDirectory::TemporaryDeviceDirectory() {
  // mkdtemp overwrites the six X's in place, so afterwards the string holds the real folder name.
  std::string pattern = (fs::temp_directory_path() / "keyvant-device-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a device directory");
  path_ = pattern;
  previous_ = devicesRoot().get();
  DeviceDirectory::use(path_);
}

TemporaryDeviceDirectory::~TemporaryDeviceDirectory() {
  // The earlier root returns before the deletion, so that later accessors do not make folders in
  // the tree being removed.
  DeviceDirectory::use(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace platform
