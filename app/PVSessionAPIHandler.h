#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Error.h"

namespace keyvant {

class PVSession;

// Fetches an account's active sessions in one request. Stateless: calls may overlap.
class PVSessionAPIHandler {
 public:
  using Response = std::function<void(std::vector<std::shared_ptr<PVSession>> sessions,
                                      std::optional<platform::Error> error, const std::string& kuid)>;

  static std::shared_ptr<PVSessionAPIHandler> shared();

  // Web, connected-app and mobile-app sessions together, newest first; sessions without a
  // creation time last, in the server's order. The completion comes once, on the main queue, with
  // the account: an empty list with the error on failure, also when the reply has no "user" holding
  // a session list. Without a signed-in account with a device record: an empty list and an error,
  // nothing sent.
  void getSessions(const std::string& kuid, Response response);

  // The sessions of a reply's "user" object, sorted as getSessions hands them on.
  static std::vector<std::shared_ptr<PVSession>> sessionsOf(const nlohmann::json& reply);
};

}  // namespace keyvant
