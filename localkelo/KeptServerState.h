#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/StateRoom.h"

namespace localkelo {

class LocalKelo;

// What the local servers learn from their clients, kept in a folder from one run to the next: put
// back when it is made, then written whenever an answer has changed it, before the answer leaves,
// each server's file replaced at once. A run that ends without warning (a kill, a crash) so loses
// nothing a client was told. Each file is written within the server's room (StateRoom): the
// accounts server measures its controls' changes and its photos against it, and a state past it is
// not written. A file is read within more than its room, so that a state an earlier version grew
// past it is read, and written smaller at once.
// The search server learns nothing from its clients and has no file. The servers must outlive it.
class KeptServerState {
 public:
  static constexpr const char* kAccountsFile = "accounts.json";
  static constexpr const char* kAnalyticsFile = "analytics.json";

  // Each file is read, and written, within `stateBytes` (StateRoom::kStateBytes but in tests).
  KeptServerState(LocalKelo& kelo, const std::filesystem::path& folder,
                  std::size_t stateBytes = StateRoom::kStateBytes);
  // Stops watching the servers and writes what they know once more.
  ~KeptServerState();
  KeptServerState(const KeptServerState&) = delete;
  KeptServerState& operator=(const KeptServerState&) = delete;

  // What was said of each saved state that could not be put back, for a person to be told: that
  // server started afresh.
  const std::vector<std::string>& unreadable() const { return unreadable_; }

 private:
  class KeptFile;

  LocalKelo& kelo_;
  std::shared_ptr<KeptFile> accounts_;
  std::shared_ptr<KeptFile> analytics_;
  std::vector<std::string> unreadable_;
};

}  // namespace localkelo
