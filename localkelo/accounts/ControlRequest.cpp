/*
 * Turns a request's body into either an account id with the parsed JSON or a finished error reply,
 * so that a caller holding a ControlRequest knows the account existed when the request was read.
 */
#include "localkelo/accounts/ControlRequest.h"

#include "localkelo/accounts/AccountsReplies.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {

std::variant<ControlRequest, Response> ControlRequest::read(const AccountsData& data,
                                                            const RecordedRequest& request,
                                                            const std::string& missing) {
  auto body = platform::BoundedJSON::parse(request.body);
  // The order matters: on this non-const body, operator[] would insert a missing "kuid" as null,
  // or throw for a body such as a number.
  if (!body.is_object() || !body.contains("kuid") || !body["kuid"].is_string()) {
    return AccountsReplies::errorList(400, "Z150", missing);
  }
  auto kuid = body["kuid"].get<std::string>();
  if (!data.accounts.account(kuid)) return AccountsReplies::errorList(404, "Z404", "No such account");
  return ControlRequest{std::move(kuid), std::move(body)};
}

}  // namespace localkelo
