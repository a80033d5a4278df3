/*
 * Fetches the sessions of an account and flattens the server's separate lists into one, newest
 * first. getSessions looks up the account, sends a signed request and checks the shape of the
 * reply; sessionsOf then parses the user object. On the way appendEach stamps each record with its
 * category, which PVSession::terminate later uses to choose the request.
 */
#include "app/PVSessionAPIHandler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/NSObjectExtension.h"
#include "app/PVNetworkManager.h"
#include "app/PVSession.h"
#include "app/ReplyMember.h"
#include "app/Utils/IncomingJSON.h"

namespace keyvant {
namespace {

using Sessions = std::vector<std::shared_ptr<PVSession>>;

constexpr const char* kWebSessions = "web_sessions";
constexpr const char* kConnectedAppSessions = "tpapp_sessions";
constexpr const char* kAppSessions = "kapp_sessions";

// An owner without this list adds nothing, so a user may have just some of the kinds. `parse` must
// not return null, as its result is used at once.
void appendEach(Sessions& sessions, const nlohmann::json& owner, const char* key, SessionCategory type,
                const std::function<std::shared_ptr<PVSession>(const nlohmann::json&)>& parse) {
  const auto* list = IncomingJSON::objectList(owner, key);
  if (list == nullptr) return;
  for (const auto& entry : *list) {
    auto session = parse(entry);
    session->type = type;
    sessions.push_back(std::move(session));
  }
}

// Newest first; a session without a creation time goes after every one with it.
bool isNewer(const std::shared_ptr<PVSession>& first, const std::shared_ptr<PVSession>& second) {
  // Also answers false when both times are missing. Such sessions then count as equal, which the
  // sort needs for a consistent order.
  if (!first->createdMillis) return false;
  if (!second->createdMillis) return true;
  // The division is on doubles and drops nothing: 1500 ms still ranks as newer than 1000 ms.
  return *first->createdMillis / 1000 > *second->createdMillis / 1000;
}

}  // namespace

std::shared_ptr<PVSessionAPIHandler> PVSessionAPIHandler::shared() {
  static const auto handler = std::make_shared<PVSessionAPIHandler>();
  return handler;
}

Sessions PVSessionAPIHandler::sessionsOf(const nlohmann::json& user) {
  Sessions sessions;
  appendEach(sessions, user, kWebSessions, SessionCategory::Web, PVSession::websession);
  appendEach(sessions, user, kConnectedAppSessions, SessionCategory::ConnectedApps,
             PVSession::thirdPartySession);
  if (const auto* apps = IncomingJSON::objectList(user, kAppSessions)) {
    for (const auto& app : *apps) {
      // The name stands on the app and not on its sessions, so it is read once here and handed to
      // each of them.
      const auto name = IncomingJSON::string(app, "app_name");
      appendEach(sessions, app, "app_sessions", SessionCategory::MobileApp,
                 [&name](const nlohmann::json& session) { return PVSession::mobileAppSession(name, session); });
    }
  }
  // Stable, so sessions with equal times, or with none, keep the order in which they were
  // appended: web, connected apps, then the maker's apps.
  std::stable_sort(sessions.begin(), sessions.end(), isNewer);
  return sessions;
}

void PVSessionAPIHandler::getSessions(const std::string& kuid, Response response) {
  // `kuid` is captured by reference, so withAccount has to run this function before getSessions
  // returns. The reply handler uses the kuid it is given instead.
  AccountsClientSupport::withAccount(kuid, std::move(response), [&kuid](const auto& account, Response response) {
    PVNetworkManager::shared()->GETOAuthRequest(
        NSObjectExtension::getURL(PVAPIMethods::webSessions(), account.baseURL), kuid,
        AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          const auto user = ReplyMember::of(reply, error, "user", ReplyMember::Shape::object);
          // A failure is reported with an empty list, so callers must look at the error before
          // they take the list as "no sessions".
          if (!user) return response({}, user.error, kuid);
          // The user without any list of sessions is not a user without sessions.
          const auto listed = ReplyMember::firstOf(
              *user.value, {kWebSessions, kConnectedAppSessions, kAppSessions}, ReplyMember::Shape::objectList);
          if (!listed) return response({}, listed.error, kuid);
          response(sessionsOf(*user.value), std::nullopt, kuid);
        });
  });
}

}  // namespace keyvant
