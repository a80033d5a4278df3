/*
 * Finds the account a request names through ControlRequest and revokes its tokens in the shared
 * AccountsData; when ControlRequest refuses the request, its refusal is the answer and nothing is
 * revoked.
 */
#include "localkelo/accounts/AccountSignOutEndpoint.h"

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/ControlRequest.h"

namespace localkelo {

void AccountSignOutEndpoint::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("POST", kPath, [data](const RecordedRequest& request) {
    auto named = ControlRequest::read(*data, request, "The sign-out needs an account's KUID");
    if (auto* refusal = std::get_if<Response>(&named)) return std::move(*refusal);
    data->tokens.revokeAccount(std::get<ControlRequest>(named).kuid);
    return AccountsReplies::json(200, {{"signed_out", true}});
  });
}

}  // namespace localkelo
