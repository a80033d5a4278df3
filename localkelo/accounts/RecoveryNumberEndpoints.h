#pragma once

#include <memory>
#include <optional>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/DeviceState.h"
#include "localkelo/accounts/RecoveryNumbers.h"

namespace localkelo {

// The signing account's recovery numbers under "/api/v1/account/self/user/self/mfamobile", each
// request device-signed with an access token:
// - GET: the verified numbers, {"mfamobile": [{"r_mobile", "e_mobile", "is_primary"}]};
// - POST {"mfamobile": {"mobile", "countrycode"}}: a new pending number, whose code goes out by
//   text message; with "digest" too, a new code for the pending number of that digest. Both
//   answer {"mfamobile": {"encryptedMobile", "digest"}};
// - PUT ".../<encrypted number>" {"mfamobile": {"code", "digest"}}: the number is verified;
// - DELETE (as POST with "X-HTTP-Method-Override") ".../<encrypted number>": the number goes.
// The account's "has_backup_number" follows whether it has a verified number.
class RecoveryNumberEndpoints {
 public:
  static void install(Server& server, const std::shared_ptr<AccountsData>& data,
                      const std::shared_ptr<DeviceState>& state);
  // Keeps the number and opens its paths; its code counts as sent now unless `guesses` says when it
  // went out.
  static void open(Server& server, const std::shared_ptr<AccountsData>& data,
                   const std::shared_ptr<DeviceState>& state, RecoveryNumber number,
                   std::optional<RecoveryNumbers::CodeGuesses> guesses = std::nullopt);
};

}  // namespace localkelo
