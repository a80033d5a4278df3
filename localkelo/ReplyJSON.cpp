#include "localkelo/ReplyJSON.h"

#include <nlohmann/json.hpp>

namespace localkelo {

std::string ReplyJSON::text(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Response ReplyJSON::response(int status, const nlohmann::json& body) {
  Response response;
  response.status = status;
  response.body = text(body);
  return response;
}

}  // namespace localkelo
