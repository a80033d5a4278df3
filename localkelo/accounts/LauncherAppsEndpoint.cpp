/*
 * Answers a form POST with the launcher's app list as JSON. The handler checks the form's device
 * type, then reads the apps from the shared device state at request time, so a reply follows that
 * state rather than a copy taken at install.
 */
#include "localkelo/accounts/LauncherAppsEndpoint.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/FormBody.h"

namespace localkelo {
namespace {

// An app without a description is sent without one.
nlohmann::json appJson(const LauncherApp& app) {
  nlohmann::json json = {{"app_name", app.appName},     {"display_name", app.displayName},
                         {"app_type", app.appType},     {"app_schema", app.appSchema},
                         {"short_title", app.shortTitle}, {"long_title", app.longTitle}};
  if (!app.description.empty()) json["description"] = app.description;
  return json;
}

}  // namespace

void LauncherAppsEndpoint::install(Server& server, std::shared_ptr<DeviceState> state) {
  server.handle("POST", "/accounts/mobileapp/details",
                [state = std::move(state)](const RecordedRequest& request) {
                  const auto form = FormBody::parse(request.body);
                  // A form without "deviceType" is refused just like one with a value other than
                  // "0".
                  if (const auto type = form.find("deviceType"); type == form.end() || type->second != "0") {
                    return AccountsReplies::errorList(400, "Z153", "Unknown device type");
                  }
                  // Starting from an explicit array makes an empty app list go out as [] rather
                  // than null.
                  auto apps = nlohmann::json::array();
                  for (const auto& app : state->launcherApps()) apps.push_back(appJson(app));
                  return AccountsReplies::resource(200, "mobileapps", {{"mobileapps", apps}});
                });
}

}  // namespace localkelo
