#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// GET ".../device/<Base32 of a push token>/launchsync": the account's state for its registration
// from that phone, as {"launchsync": [{"device_details", "user_details"}]}. The phone names
// itself by the same Base32 text in the query item "device_token" and signs over its push token;
// the access token names the account.
class LaunchSyncEndpoint {
 public:
  // The longest policy the launch sync sends, as JSON text.
  static constexpr std::size_t kMaxPolicyBytes = 64 * 1024;

  static Server::Handler handler(std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state,
                                 std::string encodedPushToken);
  // Why the launch sync could not send `policy` as one of the account's policies: it is no JSON
  // object, is longer than kMaxPolicyBytes, or nests so deep that the reply around it would pass
  // the depth a client reads. None when it can.
  static std::optional<std::string> whyNotServable(const nlohmann::json& policy);
};

}  // namespace localkelo
