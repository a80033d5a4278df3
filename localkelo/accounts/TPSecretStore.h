#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

// One secret of another service as a phone uploaded it: the secret only as ciphertext, and how its
// codes are made where the phone said so.
struct TPSecretRecord {
  std::string appSecret;
  std::optional<std::string> appName;
  std::optional<std::string> label;
  std::optional<std::int64_t> period = std::nullopt;
  std::optional<std::int64_t> digits = std::nullopt;
  std::optional<std::string> algorithm = std::nullopt;

  bool operator==(const TPSecretRecord&) const = default;
};

// Each account's uploaded secret list and its sync flag, shared by the server's worker threads and
// the test.
class TPSecretStore {
 public:
  // Absent when the account holds no list.
  std::optional<std::vector<TPSecretRecord>> list(const std::string& kuid) const;
  void replaceList(const std::string& kuid, std::vector<TPSecretRecord> records);
  void removeList(const std::string& kuid);

  std::optional<bool> syncEnabled(const std::string& kuid) const;
  void setSyncEnabled(const std::string& kuid, bool enabled);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<TPSecretRecord>> lists_;
  std::map<std::string, bool> syncFlags_;
};

}  // namespace localkelo
