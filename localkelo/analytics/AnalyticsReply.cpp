/*
 * Builds JSON answers that carry a status number of their own in the body; refusal and success
 * both pass through make, which adds the HTTP status.
 */
#include "localkelo/analytics/AnalyticsReply.h"

#include <nlohmann/json.hpp>

#include "localkelo/ReplyJSON.h"

namespace localkelo {

Response AnalyticsReply::make(int httpStatus, const nlohmann::json& body) {
  return ReplyJSON::response(httpStatus, body);
}

Response AnalyticsReply::refusal(int httpStatus, const std::string& reason) {
  return make(httpStatus, {{"status", httpStatus == 401 ? 4001 : 4000}, {"message", reason}});
}

Response AnalyticsReply::success(std::int64_t data) { return make(200, {{"status", kSuccess}, {"data", data}}); }

}  // namespace localkelo
