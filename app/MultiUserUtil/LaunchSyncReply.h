#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/PVConfiguration.h"

namespace keyvant {

class PVUser;

// The account part of the accounts server's launch-sync reply. Values of the wrong type are
// skipped; nothing here fails.
class LaunchSyncReply {
 public:
  // The first element of "launchsync" when that is a non-empty list of objects; null otherwise.
  static const nlohmann::json* firstEntry(const nlohmann::json& reply);

  // Applies one entry's device details, user details and policies to the record (which is not
  // saved here). A rotated refresh token and client id go straight to the keychain; a request to
  // re-authenticate is posted as "isReauth" from `sender`.
  static void apply(const nlohmann::json& entry, PVUser& user, const PVConfiguration& configuration,
                    const void* sender);

 private:
  static void applyDeviceDetails(const nlohmann::json& details, PVUser& user);
  static void applyUserDetails(const nlohmann::json& details, PVUser& user,
                               const PVConfiguration& configuration, const void* sender);
  static void applyPolicies(const nlohmann::json& policies, PVUser& user);
};

}  // namespace keyvant
