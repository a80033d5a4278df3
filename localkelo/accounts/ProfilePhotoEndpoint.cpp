#include "localkelo/accounts/ProfilePhotoEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"

namespace localkelo {

void ProfilePhotoEndpoint::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("GET", kPath, [data](const RecordedRequest& request) {
    const auto kuid = RequestAuthentication(*data).account(request);
    if (const auto* refusal = std::get_if<Response>(&kuid)) return *refusal;
    const auto photo = data->accounts.photo(std::get<std::string>(kuid));
    if (!photo) return AccountsReplies::errorList(404, "Z130", "No photo");
    Response response;
    response.body = platform::stringFromData(*photo);
    response.contentType = "image/jpeg";
    return response;
  });
  server.handle("PUT", kPath, [data](const RecordedRequest& request) {
    const auto kuid = RequestAuthentication(*data).account(request);
    if (const auto* refusal = std::get_if<Response>(&kuid)) return *refusal;
    if (request.body.empty()) return AccountsReplies::errorList(400, "Z131", "No photo in the request");
    if (!data->accounts.setPhoto(std::get<std::string>(kuid), platform::dataFromString(request.body))) {
      return AccountsReplies::errorList(404, "Z100", "Unknown account");
    }
    return AccountsReplies::resource(201, "photo", nlohmann::json::object());
  });
  server.handle("DELETE", kPath, [data](const RecordedRequest& request) {
    const auto kuid = RequestAuthentication(*data).account(request);
    if (const auto* refusal = std::get_if<Response>(&kuid)) return *refusal;
    if (!data->accounts.removePhoto(std::get<std::string>(kuid))) {
      return AccountsReplies::errorList(404, "Z130", "No photo");
    }
    // The reply carries its body, so the removal's code travels in it rather than as the status.
    return AccountsReplies::json(200, {{"resource_name", "photo"}, {"status_code", 204}});
  });
}

}  // namespace localkelo
