#pragma once

#include <filesystem>
#include <memory>

namespace localkelo {

class LocalKelo;

// What the local servers learn from their clients, kept in a folder from one run to the next: put
// back when it is made, then written whenever an answer has changed it, before the answer leaves,
// each server's file replaced at once. A run that ends without warning (a kill, a crash) so loses
// nothing a client was told. The search server learns nothing from its clients and has no file.
// The servers must outlive it.
class KeptServerState {
 public:
  static constexpr const char* kAccountsFile = "accounts.json";
  static constexpr const char* kAnalyticsFile = "analytics.json";

  KeptServerState(LocalKelo& kelo, const std::filesystem::path& folder);
  // Stops watching the servers and writes what they know once more.
  ~KeptServerState();
  KeptServerState(const KeptServerState&) = delete;
  KeptServerState& operator=(const KeptServerState&) = delete;

 private:
  class KeptFile;

  LocalKelo& kelo_;
  std::shared_ptr<KeptFile> accounts_;
  std::shared_ptr<KeptFile> analytics_;
};

}  // namespace localkelo
