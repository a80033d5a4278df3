#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// The reply shapes of the accounts server.
class AccountsReplies {
 public:
  static Response json(int status, const nlohmann::json& body);
  // {"resource_name", "status_code", and `members`}, with the status as the HTTP status too.
  static Response resource(int status, const std::string& resourceName, const nlohmann::json& members);
  // {"status_code", "errors": [{"code", "message"}]}.
  static Response errorList(int status, const std::string& code, const std::string& message);
  // The token endpoint's refusal: {"error": error}.
  static Response oauthError(int status, const std::string& error);
};

}  // namespace localkelo
