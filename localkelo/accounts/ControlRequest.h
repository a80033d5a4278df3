#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"

namespace localkelo {

// A request of the server's controls, which stand for what happens elsewhere (another phone, the
// server's own staff): a JSON body naming a known account by its text "kuid".
struct ControlRequest {
  // The request, or the refusal: 400 with `missing` when the body names no account, 404 for an
  // account the server does not know.
  static std::variant<ControlRequest, Response> read(const AccountsData& data, const RecordedRequest& request,
                                                     const std::string& missing);

  std::string kuid;
  nlohmann::json body;
};

}  // namespace localkelo
