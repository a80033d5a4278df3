/*
 * Builds the JSON replies of the accounts endpoints. The other shapes assemble a body and pass it
 * to json(), which leaves the response itself to ReplyJSON.
 */
#include "localkelo/accounts/AccountsReplies.h"

#include <nlohmann/json.hpp>

#include "localkelo/ReplyJSON.h"

namespace localkelo {

Response AccountsReplies::json(int status, const nlohmann::json& body) {
  return ReplyJSON::response(status, body);
}

Response AccountsReplies::resource(int status, const std::string& resourceName,
                                   const nlohmann::json& members) {
  // Anything but an object, null included, counts as no members. The two fixed keys are set
  // afterwards, so they win over members of the same name.
  nlohmann::json body = members.is_object() ? members : nlohmann::json::object();
  body["resource_name"] = resourceName;
  body["status_code"] = status;
  return json(status, body);
}

Response AccountsReplies::errorList(int status, const std::string& code, const std::string& message) {
  // The extra pair of braces makes "errors" an array holding one object.
  return json(status, {{"status_code", status}, {"errors", {{{"code", code}, {"message", message}}}}});
}

Response AccountsReplies::oauthError(int status, const std::string& error) {
  return json(status, {{"error", error}});
}

}  // namespace localkelo
