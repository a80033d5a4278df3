#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "localkelo/StateRoom.h"

namespace localkelo {

class AccountsService;

// What the accounts server knows of its accounts, their tokens and their registered devices, kept
// in one file between runs, so that a phone kept from an earlier run is still known.
class AccountsStateFile {
 public:
  // The file is written by KeptServerState within `stateBytes`, and read within its read bound.
  explicit AccountsStateFile(std::filesystem::path file, std::size_t stateBytes = StateRoom::kStateBytes)
      : file_(std::move(file)), stateBytes_(stateBytes) {}

  // Puts back what the file holds; without a file there is nothing to put back. A file that is no
  // saved state, or larger than a server reads (StateRoom::readBound), is set aside, one that cannot
  // be read now is left as it is, each said on the console and in `unreadable`, and nothing is put
  // back: false then.
  bool restore(AccountsService& service, std::string* unreadable = nullptr) const;
  // What the service knows now, as the file holds it; the access tokens expired by now are left out.
  static std::string snapshot(AccountsService& service);
  // Writes what the service knows now, replacing the file at once; false when it cannot.
  bool save(AccountsService& service) const;

 private:
  std::filesystem::path file_;
  std::size_t stateBytes_;
};

}  // namespace localkelo
