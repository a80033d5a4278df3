/*
 * Turns the server's JSON for one session into a PVSession and signs such a session out again.
 * Each of the three factories reads its own fields, then the common ones, and places the session
 * on the map last. terminate picks the request by `type`, which the factories leave at its
 * default, so whoever builds a record must set it. The delete methods check the ids and either
 * answer with a refusal or pass their endpoint to signOut, which sends the request.
 */
#include "app/PVSession.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/NSObjectExtension.h"
#include "app/PVNetworkManager.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {
namespace {

// Lives as long as the program, so objectOr can hand out a reference to it.
const nlohmann::json kNoObject = nlohmann::json::object();

// Where the key holds no object the caller gets the empty one, and every field read from it comes
// out as missing, with no null check needed. Otherwise the result points into `session` and is
// valid only as long as that is.
const nlohmann::json& objectOr(const nlohmann::json& session, const char* key) {
  const auto* found = IncomingJSON::object(session, key);
  return found != nullptr ? *found : kNoObject;
}

// The first character upper case, the rest as it is; empty for none.
std::string firstUppercased(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  // Works on whole characters and not on bytes: "chrome" becomes "Chrome", and a leading "é", two
  // bytes in UTF-8, is cut from the rest by its full length.
  const auto characters = UnicodeText::characters(*text);
  return UnicodeText::uppercased(characters.front()) + text->substr(characters.front().size());
}

std::optional<std::string> capitalizedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return UnicodeText::capitalized(*text);
}

// A plain decimal ("-12.5", "80", ".5"): no exponent, no hex, no "nan" or "inf".
std::optional<double> strictDecimal(const std::optional<std::string>& text, double limit) {
  if (!text || text->empty()) return std::nullopt;
  const std::string& value = *text;
  // from_chars takes a minus sign but no plus.
  const std::size_t start = value[0] == '+' ? 1 : 0;
  bool digits = false;
  bool point = false;
  // Starts behind a single leading sign, so a second one is refused: "+12.5" is scanned from the
  // 1, while "+-5" stops at the minus. A second point ends it too.
  for (std::size_t at = value[0] == '-' ? 1 : start; at < value.size(); ++at) {
    if (value[at] >= '0' && value[at] <= '9') {
      digits = true;
    } else if (value[at] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses texts such as "-" or ".", which pass the loop without a digit.
  if (!digits) return std::nullopt;
  double number = 0;
  const auto [end, error] = std::from_chars(value.data() + start, value.data() + value.size(), number);
  // The number must use up the whole text; one too large for a double is reported as an error and
  // refused too.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // The limit itself is allowed: for a latitude "90" and "-90" are kept, and "90.1" is refused.
  if (!std::isfinite(number) || std::fabs(number) > limit) return std::nullopt;
  return number;
}

void readCommonFields(PVSession& record, const nlohmann::json& session) {
  // A missing id becomes an empty string, which the delete methods later take as a reason to
  // refuse. The other fields stay without a value when absent.
  record.ID = IncomingJSON::stringOrEmpty(session, "session_id");
  record.location = IncomingJSON::string(session, "location");
  record.timeElapsed = IncomingJSON::string(session, "created_time_elapsed");
  record.createdMillis = IncomingJSON::number(session, "created_time");
  record.createdDate = IncomingJSON::string(session, "created_date");
  record.ipAddress = IncomingJSON::string(session, "ip_address");
}

// Has to follow readCommonFields, because setCoordinates copies the id, the location and the
// elapsed time into the annotation. Without "ip_info" the record simply has no annotation.
void placeLast(PVSession& record, const nlohmann::json& session) {
  if (const auto* ipInfo = IncomingJSON::object(session, "ip_info")) record.setCoordinates(*ipInfo);
}

platform::Error refusedSignOut() {
  return AccountsClientSupport::notSent("This session cannot be signed out from here");
}

// Sends the sign-out of `method` for the change's account, signed by its device.
void signOut(ChangesUnderWay::Change& change, const PVAPIMethods& method, PVSession::Response response) {
  // `change` and `method` are captured by reference, and the callers pass `method` as a temporary,
  // so withAccount has to run this function before signOut returns. Code that defers it must copy
  // them first.
  AccountsClientSupport::withAccount(
      change.account(), std::move(response), [&change, &method](const auto& account, PVSession::Response response) {
        PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
            change, NSObjectExtension::getURL(method, account.baseURL), nullptr,
            AccountsClientSupport::signedWith(account.deviceToken),
            [response = std::move(response)](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                             const std::string& kuid) {
              // Worked out before the call below, since moving the error within the same argument
              // list could happen before it is tested.
              const bool done = !error;
              response(done, std::move(error), kuid);
            });
      });
}

}  // namespace

std::shared_ptr<PVSession> PVSession::websession(const nlohmann::json& session) {
  auto record = std::make_shared<PVSession>();
  const auto& device = objectOr(session, "device_info");
  record->title = IncomingJSON::string(device, "device_name").value_or("Web");
  record->os = IncomingJSON::string(device, "os_name");
  record->osVersion = IncomingJSON::string(device, "version");
  const auto& browser = objectOr(session, "browser_info");
  record->browser = IncomingJSON::string(browser, "browser_name");
  record->browserVersion = IncomingJSON::string(browser, "version");
  // "safari" and "windows" give "Safari, Windows"; without a system the comma is left out and only
  // "Safari" remains.
  record->subTitle = firstUppercased(record->browser) + (record->os ? ", " : "") + firstUppercased(record->os);
  readCommonFields(*record, session);
  placeLast(*record, session);
  return record;
}

std::shared_ptr<PVSession> PVSession::thirdPartySession(const nlohmann::json& session) {
  auto record = std::make_shared<PVSession>();
  record->title = capitalizedOrNone(IncomingJSON::string(session, "client_name"));
  readCommonFields(*record, session);
  // Must come after readCommonFields, which fills in the IP address.
  record->subTitle = record->ipAddress;
  placeLast(*record, session);
  return record;
}

std::shared_ptr<PVSession> PVSession::mobileAppSession(const std::optional<std::string>& mobileAppName,
                                                       const nlohmann::json& session) {
  auto record = std::make_shared<PVSession>();
  record->title = capitalizedOrNone(mobileAppName);
  const auto& device = objectOr(session, "device_info");
  record->subTitle = IncomingJSON::string(device, "device_name");
  readCommonFields(*record, session);
  record->clientID = IncomingJSON::string(session, "client_id");
  // The current flag sits on the session and the primary flag on its device. Either one that is
  // missing counts as false and does not block signing out.
  record->isCurrentSession = IncomingJSON::boolean(session, "is_current_session").value_or(false);
  record->isPrimarySession = IncomingJSON::boolean(device, "is_primary").value_or(false);
  placeLast(*record, session);
  return record;
}

void PVSession::setCoordinates(const nlohmann::json& ipInfo) {
  const auto latitude = strictDecimal(IncomingJSON::string(ipInfo, "LATITUDE"), 90);
  const auto longitude = strictDecimal(IncomingJSON::string(ipInfo, "LONGITUDE"), 180);
  // Both values or neither: with one of them unusable the coordinates and the annotation stay as
  // they were.
  if (!latitude || !longitude) return;
  coordinates = {*latitude, *longitude};
  // The annotation gets its texts at this moment, so later changes to the record's location or
  // elapsed time do not reach it.
  annotation = std::make_shared<PVSessionAnnotation>(coordinates, location.value_or(""), timeElapsed.value_or(""));
  annotation->sessionID = ID;
}

void PVSession::terminate(ChangesUnderWay::Change& change, Response completion) {
  // A record whose type was never set is treated as a web session, the default.
  switch (type) {
    case SessionCategory::Web:
      return deleteWebSession(change, std::move(completion));
    case SessionCategory::MobileApp:
      return deleteMobileSession(change, std::move(completion));
    case SessionCategory::ConnectedApps:
      return deleteThirdPartySession(change, std::move(completion));
    case SessionCategory::All:
      return;
  }
}

// The endpoint is built from the client id and the session id, so a session lacking either is
// refused along with those the device rule excludes.
void PVSession::deleteMobileSession(ChangesUnderWay::Change& change, Response response) {
  // The current and the primary device's sessions end only on their device.
  if (!clientID || clientID->empty() || ID.empty() || isCurrentSession || isPrimarySession) {
    return AccountsClientSupport::completeOnMain(std::move(response), false, std::optional(refusedSignOut()),
                                                 change.account());
  }
  signOut(change, PVAPIMethods::closeMobileAppSession(*clientID, ID), std::move(response));
}

void PVSession::deleteWebSession(ChangesUnderWay::Change& change, Response response) {
  // An empty id would name the whole collection.
  if (ID.empty()) {
    return AccountsClientSupport::completeOnMain(std::move(response), false, std::optional(refusedSignOut()),
                                                 change.account());
  }
  signOut(change, PVAPIMethods::closeWebSession(ID), std::move(response));
}

// Same id check as for web sessions; the refusal reaches the caller through the completion, with
// the account of the change.
void PVSession::deleteThirdPartySession(ChangesUnderWay::Change& change, Response response) {
  if (ID.empty()) {
    return AccountsClientSupport::completeOnMain(std::move(response), false, std::optional(refusedSignOut()),
                                                 change.account());
  }
  signOut(change, PVAPIMethods::closeThirdPartySession(ID), std::move(response));
}

}  // namespace keyvant
