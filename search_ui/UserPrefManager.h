#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace searchkit {

// The framework's per-user settings in the app's standard user defaults, each under a key made of
// a fixed prefix and the digest of the user id, so that several users' settings coexist.
class UserPrefManager {
 public:
  // The services the host enabled at the user's last start; absent before the first.
  static std::optional<std::vector<std::string>> getAppSupportedServiceListForUser(
      std::int64_t currentUserKuid);
  static void setAppSupportedServiceListForUser(const std::vector<std::string>& services,
                                                std::int64_t currentUserKuid);
};

}  // namespace searchkit
