#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "localkelo/StateRoom.h"

namespace localkelo {

class AnalyticsService;

// The devices and users the analytics server registered, kept in one file between runs, so that
// a phone kept from an earlier run still sends under the device id it was given.
class AnalyticsStateFile {
 public:
  // The file is written by KeptServerState within `stateBytes`, and read within its read bound.
  explicit AnalyticsStateFile(std::filesystem::path file, std::size_t stateBytes = StateRoom::kStateBytes)
      : file_(std::move(file)), stateBytes_(stateBytes) {}

  // Puts back what the file holds; without a file there is nothing to put back. A file that is no
  // saved state, or larger than a server writes, is set aside, one that cannot be read now is left
  // as it is, each said on the console and in `unreadable`, and nothing is put back: false then.
  bool restore(AnalyticsService& service, std::string* unreadable = nullptr) const;
  // What the service knows now, as the file holds it.
  static std::string snapshot(const AnalyticsService& service);
  // Writes what the service knows now, replacing the file at once; false when it cannot.
  bool save(const AnalyticsService& service) const;

 private:
  std::filesystem::path file_;
  std::size_t stateBytes_;
};

}  // namespace localkelo
