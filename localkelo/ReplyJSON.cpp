/*
 * Turns a JSON body into text and puts it with its status into a Response.
 */
#include "localkelo/ReplyJSON.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/JSONText.h"

namespace localkelo {

Response ReplyJSON::response(int status, const nlohmann::json& body) {
  Response response;
  response.status = status;
  response.body = platform::JSONText::of(body);
  return response;
}

}  // namespace localkelo
