#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Everything the phone keeps lives under one root: the keychain database, each user-defaults
// suite, app-group containers and the app's own Documents and Library folders. The app and the
// extension are two processes over the same root.
class DeviceDirectory {
 public:
  static void use(std::filesystem::path root);
  static std::filesystem::path root();

  static std::filesystem::path keychainDatabase();
  // The app's sandbox: emptied by a reinstall.
  static std::filesystem::path appContainer();
  static std::filesystem::path documents();
  // The Documents folder as the file manager finds it: absent when there is none and it cannot be
  // made (no device directory, or a file where a folder should be).
  static std::optional<std::filesystem::path> documentsIfAvailable();
  static std::filesystem::path library();
  static std::filesystem::path caches();
  static std::filesystem::path preferences();
  // The app's temporary folder: kept until a reinstall, whatever the app leaves in it.
  static std::filesystem::path temporaryDirectory();
  // A container shared by the app and its extension; survives a reinstall of the app.
  static std::filesystem::path appGroupContainer(const std::string& group);
  // The sandbox of the app's extension `bundleIdentifier`, apart from the app's: its Library's
  // Preferences folder. A reinstall empties it with the app's.
  static std::filesystem::path extensionPreferences(const std::string& bundleIdentifier);

  // Deletes and reinstalls the app: its container and its extensions' go, the keychain and app
  // groups stay.
  static void reinstallApp();
};

// A fresh device directory for one test, removed afterwards.
class TemporaryDeviceDirectory {
 public:
  TemporaryDeviceDirectory();
  ~TemporaryDeviceDirectory();
  TemporaryDeviceDirectory(const TemporaryDeviceDirectory&) = delete;
  TemporaryDeviceDirectory& operator=(const TemporaryDeviceDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace platform
