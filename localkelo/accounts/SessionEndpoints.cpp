/*
 * Lists an account's active sessions and signs single ones out. open has to be called for each
 * session that is to be ended over HTTP: it registers the session's own paths and puts it in
 * data.sessions, where list finds it and signOut looks it up by kind, client id and session id.
 * The devices in data.devices decide which sessions count as the primary device's. The handlers
 * run behind RequestAuthentication::signedOnly, which supplies the account and device that ask.
 */
#include "localkelo/accounts/SessionEndpoints.h"

#include <nlohmann/json.hpp>
#include <string>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

using Kind = ActiveSession::Kind;

// Unreserved characters only, so that an id sent escaped finds its session too.
std::string escapedSegment(const std::string& segment) {
  return platform::PercentEncoding::encode(segment, platform::CharacterSet::alphanumerics());
}

// With escaped set, an id "a b" becomes "a%20b" in the path; otherwise it stays as it is.
std::string signOutPath(const ActiveSession& session, bool escaped) {
  const auto segment = [escaped](const std::string& text) { return escaped ? escapedSegment(text) : text; };
  const std::string base = SelfUserEndpoints::kBasePath;
  switch (session.kind) {
    case Kind::web:
      return base + "/websessions/" + segment(session.sessionId);
    case Kind::connectedApp:
      return base + "/tpappsessions/" + segment(session.sessionId);
    case Kind::mobileApp:
      break;
  }
  return base + "/keloapps/" + segment(session.clientId) + "/keloappsessions/" + segment(session.sessionId);
}

// The account is compared too: a device token registered to another account does not make this
// session primary.
bool onPrimaryDevice(const AccountsData& data, const ActiveSession& session) {
  const auto device = data.devices.find(session.deviceToken);
  return device && device->kuid == session.kuid && device->isPrimary;
}

// Without the empty test, a session with no device would match a caller whose token is empty.
bool isCurrentFor(const ActiveSession& session, const SignedCaller& caller) {
  return !session.deviceToken.empty() && session.deviceToken == caller.device.deviceToken;
}

nlohmann::json listed(const AccountsData& data, const ActiveSession& session, const SignedCaller& caller) {
  // With exceptions off, broken text parses to a discarded value, which is not an object and so
  // becomes {}. The members set below overwrite those of the same name in details.
  auto entry = nlohmann::json::parse(session.details, nullptr, false);
  if (!entry.is_object()) entry = nlohmann::json::object();
  entry["session_id"] = session.sessionId;
  if (session.kind == Kind::mobileApp) {
    entry["client_id"] = session.clientId;
    entry["is_current_session"] = isCurrentFor(session, caller);
    // Indexing by key throws on a text or a number, so anything but an object is replaced first.
    if (!entry.contains("device_info") || !entry["device_info"].is_object()) entry["device_info"] = nlohmann::json::object();
    entry["device_info"]["is_primary"] = onPrimaryDevice(data, session);
  }
  return entry;
}

bool includes(const RecordedRequest& request, const std::string& name) {
  const auto include = request.queryItem("include").value_or("");
  // Commas around both sides make only whole names match: ",TPAppSessions,WebSessions," holds
  // ",WebSessions,", while ",MyWebSessions," does not. A missing parameter gives ",,", which
  // matches no name.
  return ("," + include + ",").find("," + name + ",") != std::string::npos;
}

Response list(const AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  auto web = nlohmann::json::array();
  auto connected = nlohmann::json::array();
  auto apps = nlohmann::json::array();
  for (const auto& session : data.sessions.sessionsOf(caller.kuid)) {
    const auto entry = listed(data, session, caller);
    if (session.kind == Kind::web) web.push_back(entry);
    if (session.kind == Kind::connectedApp) connected.push_back(entry);
    if (session.kind != Kind::mobileApp) continue;
    auto app = std::find_if(apps.begin(), apps.end(), [&](const auto& each) { return each["app_name"] == session.appName; });
    if (app == apps.end()) {
      apps.push_back({{"app_name", session.appName}, {"app_sessions", nlohmann::json::array()}});
      // push_back may move the array's elements, so the iterator is taken anew.
      app = std::prev(apps.end());
    }
    (*app)["app_sessions"].push_back(entry);
  }
  nlohmann::json user = nlohmann::json::object();
  if (includes(request, "WebSessions")) user["web_sessions"] = web;
  if (includes(request, "TPAppSessions")) user["tpapp_sessions"] = connected;
  if (includes(request, "KeloAppSessions")) user["kapp_sessions"] = apps;
  return AccountsReplies::resource(200, "user", {{"user", user}});
}

Response signOut(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller, Kind kind,
                 const std::string& clientId, const std::string& sessionId) {
  if (request.header("X-HTTP-Method-Override") != "DELETE") {
    return AccountsReplies::errorList(405, "Z102", "Method not allowed");
  }
  const auto session = data.sessions.find(kind, clientId, sessionId);
  // Another account's session gets the same 404 as a missing one, so the reply does not tell them
  // apart.
  if (!session || session->kuid != caller.kuid) return AccountsReplies::errorList(404, "Z170", "Unknown session");
  // Tested before the primary device: a primary device asking to end its own session gets Z171,
  // not Z172.
  if (isCurrentFor(*session, caller)) {
    return AccountsReplies::errorList(400, "Z171", "The current session cannot be signed out");
  }
  if (onPrimaryDevice(data, *session)) {
    return AccountsReplies::errorList(400, "Z172", "The primary device's session cannot be signed out");
  }
  // The path itself stays registered, so a repeat gets 404 from the lookup above.
  data.sessions.remove(kind, clientId, sessionId);
  return AccountsReplies::resource(200, "session", nlohmann::json::object());
}

}  // namespace

void SessionEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  server.handle("GET", SelfUserEndpoints::kBasePath,
                RequestAuthentication::signedOnly(data, [data](const auto& request, const auto& caller) {
                  return list(*data, request, caller);
                }));
}

void SessionEndpoints::open(Server& server, const std::shared_ptr<AccountsData>& data, ActiveSession session) {
  const auto handler = RequestAuthentication::signedOnly(
      data, [data, kind = session.kind, clientId = session.clientId, sessionId = session.sessionId](
                const auto& request, const auto& caller) {
        return signOut(*data, request, caller, kind, clientId, sessionId);
      });
  // Both spellings reach the same handler, which holds the ids itself and does not read them from
  // the path.
  server.handle("POST", signOutPath(session, false), handler);
  server.handle("POST", signOutPath(session, true), handler);
  // Comes last because it moves from session, which signOutPath still reads.
  data->sessions.add(std::move(session));
}

}  // namespace localkelo
