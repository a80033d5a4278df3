#include "localkelo/accounts/AccountsReplies.h"

#include <nlohmann/json.hpp>

namespace localkelo {

Response AccountsReplies::json(int status, const nlohmann::json& body) {
  Response response;
  response.status = status;
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

Response AccountsReplies::resource(int status, const std::string& resourceName,
                                   const nlohmann::json& members) {
  nlohmann::json body = members.is_object() ? members : nlohmann::json::object();
  body["resource_name"] = resourceName;
  body["status_code"] = status;
  return json(status, body);
}

Response AccountsReplies::errorList(int status, const std::string& code, const std::string& message) {
  return json(status, {{"status_code", status}, {"errors", {{{"code", code}, {"message", message}}}}});
}

Response AccountsReplies::oauthError(int status, const std::string& error) {
  return json(status, {{"error", error}});
}

}  // namespace localkelo
