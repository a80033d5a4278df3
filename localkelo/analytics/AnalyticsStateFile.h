#pragma once

#include <filesystem>
#include <string>

namespace localkelo {

class AnalyticsService;

// The devices and users the analytics server registered, kept in one file between runs, so that
// a phone kept from an earlier run still sends under the device id it was given.
class AnalyticsStateFile {
 public:
  explicit AnalyticsStateFile(std::filesystem::path file) : file_(std::move(file)) {}

  // Puts back what the file holds; without a file there is nothing to put back. A file that is no
  // saved state is set aside, one that cannot be read now is left as it is, each said on the
  // console, and nothing is put back: false then.
  bool restore(AnalyticsService& service) const;
  // What the service knows now, as the file holds it.
  static std::string snapshot(const AnalyticsService& service);
  // Writes what the service knows now, replacing the file at once; false when it cannot.
  bool save(const AnalyticsService& service) const;

 private:
  std::filesystem::path file_;
};

}  // namespace localkelo
