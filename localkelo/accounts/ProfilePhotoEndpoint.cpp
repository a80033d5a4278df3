#include "localkelo/accounts/ProfilePhotoEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"

namespace localkelo {
namespace {

// The photo service says a failure in "message", where the app reads it, and in the error list.
Response tooLarge(const std::string& why) {
  return AccountsReplies::json(413, {{"status_code", 413},
                                     {"message", why},
                                     {"errors", {{{"code", "Z132"}, {"message", why}}}}});
}

}  // namespace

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
    const auto& account = std::get<std::string>(kuid);
    const auto before = data->accounts.photo(account);
    if (!data->accounts.setPhoto(account, platform::dataFromString(request.body))) {
      return AccountsReplies::errorList(404, "Z100", "Unknown account");
    }
    // A photo the server could not keep for its next run is refused now, never answered as taken.
    if (!data->room.fits()) {
      if (before) {
        data->accounts.setPhoto(account, *before);
      } else {
        data->accounts.removePhoto(account);
      }
      return tooLarge(data->room.refusal("accounts server"));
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
