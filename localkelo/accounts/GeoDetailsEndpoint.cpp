/*
 * Answers with one of three fixed lists, chosen by the query item "get". The route is bound
 * straight to the static reply(), which reads nothing but the request and so needs no installed
 * server.
 */
#include "localkelo/accounts/GeoDetailsEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"

namespace localkelo {

void GeoDetailsEndpoint::install(Server& server) { server.handle("GET", kPath, reply); }

Response GeoDetailsEndpoint::reply(const RecordedRequest& request) {
  // Without a "get" item this holds no value, which equals none of the names below, so the request
  // ends in the same 400 as an unknown name.
  const auto which = request.queryItem("get");
  if (which == "countries") {
    // The text is parsed anew for each request; a slip in it would throw only once this list is
    // asked for.
    return AccountsReplies::json(200, {{"COUNTRY", nlohmann::json::parse(R"([
      {"ISO2_CODE": "DE", "DISPLAY_NAME": "Germany"},
      {"ISO2_CODE": "IN", "DISPLAY_NAME": "India"},
      {"ISO2_CODE": "US", "DISPLAY_NAME": "United States"}])")}});
  }
  if (which == "languages") {
    return AccountsReplies::json(200, {{"LANGUAGE", nlohmann::json::parse(R"([
      {"CODE": "de", "DISPLAY_NAME": "German"},
      {"CODE": "en", "DISPLAY_NAME": "English"},
      {"CODE": "ta", "DISPLAY_NAME": "Tamil"}])")}});
  }
  if (which == "timezones") {
    return AccountsReplies::json(200, {{"TIMEZONE", nlohmann::json::parse(R"([
      {"ID": "Asia/Kolkata", "DISPLAY_NAME": "India Standard Time", "GMT_TIME_STAMP": "GMT+05:30"},
      {"ID": "Europe/Berlin", "DISPLAY_NAME": "Central European Time", "GMT_TIME_STAMP": "GMT+01:00"}])")}});
  }
  return AccountsReplies::errorList(400, "Z101", "Unknown list");
}

}  // namespace localkelo
