#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// The analytics server's answers: a JSON body under an HTTP status.
struct AnalyticsReply {
  static constexpr int kSuccess = 2000;

  static Response make(int httpStatus, const nlohmann::json& body);
  // {"status": 4001 for a 401, else 4000, "message": reason}.
  static Response refusal(int httpStatus, const std::string& reason);
  // {"status": 2000, "data": data}.
  static Response success(std::int64_t data);
};

}  // namespace localkelo
