#pragma once

#include <memory>
#include <string>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

// The account's owner on another phone, without credentials (the route stands for that phone):
// POST "/phones/elsewhere" {"kuid", optional "passwordless": boolean} registers a phone elsewhere
// for a known account, its primary device while the account has no other, and with
// "passwordless" true makes the account passwordless (mode 2), the rest of its security kept.
// Answers {"device_token"}. That phone's pushes reach no phone here.
class PhoneElsewhereEndpoint {
 public:
  static constexpr const char* kPath = "/phones/elsewhere";
  static constexpr const char* kDeviceName = "Phone elsewhere";

  static void install(Server& server, std::shared_ptr<AccountsData> data, std::shared_ptr<DeviceState> state);
  // A device of the account on no phone here, of that name and model: fresh tokens, a key nothing
  // here signs with.
  static DeviceSeed deviceElsewhere(const std::string& kuid, const std::string& name,
                                    const std::string& model);
};

}  // namespace localkelo
