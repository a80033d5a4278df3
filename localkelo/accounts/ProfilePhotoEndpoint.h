#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// "/api/v1/user/self/photo" with an access token: GET answers the account's photo bytes
// (404 without one); PUT stores the body as the photo and answers "status_code" 201, or 413 with
// the reason, keeping the photo before, when the server could not keep it for its next run; DELETE
// removes it and answers "status_code" 204 (404 without one).
class ProfilePhotoEndpoint {
 public:
  static constexpr const char* kPath = "/api/v1/user/self/photo";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
