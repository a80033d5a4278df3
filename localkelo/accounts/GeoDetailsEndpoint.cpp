#include "localkelo/accounts/GeoDetailsEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"

namespace localkelo {
namespace {

nlohmann::json entries(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [code, name] : pairs) list.push_back({{"code", code}, {"name", name}});
  return list;
}

}  // namespace

void GeoDetailsEndpoint::install(Server& server) {
  server.handle("GET", kPath, [](const RecordedRequest& request) {
    const auto which = request.queryItem("get");
    if (which == "countries") {
      return AccountsReplies::json(
          200, {{"COUNTRY", entries({{"DE", "Germany"}, {"IN", "India"}, {"US", "United States"}})}});
    }
    if (which == "languages") {
      return AccountsReplies::json(
          200, {{"LANGUAGE", entries({{"de", "German"}, {"en", "English"}, {"ta", "Tamil"}})}});
    }
    if (which == "timezones") {
      return AccountsReplies::json(
          200, {{"TIMEZONE",
                 entries({{"Asia/Kolkata", "India Time"}, {"Europe/Berlin", "Central European Time"}})}});
    }
    return AccountsReplies::errorList(400, "Z101", "Unknown list");
  });
}

}  // namespace localkelo
