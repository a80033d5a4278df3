/*
 * Serves the signed-in account's own profile, passphrase, backup codes and password. install puts
 * each route behind RequestAuthentication::signedOnly, which hands the handler a SignedCaller; its
 * kuid alone picks the account, so a request body cannot name another one. The handlers check the
 * body, call data.accounts and turn the outcome into an AccountsReplies resource or error list.
 * They keep no state of their own: what lasts is in the shared AccountsData.
 */
#include "localkelo/accounts/SelfUserEndpoints.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/ResourceBody.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

nlohmann::json profileJson(const AccountProfile& profile) {
  nlohmann::json reply = {{"firstName", profile.firstName},     {"lastName", profile.lastName},
                          {"displayName", profile.displayName}, {"timeZone", profile.timeZone},
                          {"language", profile.language},       {"country", profile.country}};
  // An account without a gender gets no such key, rather than null.
  if (profile.gender) reply["gender"] = *profile.gender;
  return reply;
}

// Used by both GET and PUT, so that they answer in the same shape: the profile sits in an array of
// one.
Response profileReply(const std::optional<AccountProfile>& profile) {
  if (!profile) return AccountsReplies::errorList(404, "Z100", "Unknown account");
  return AccountsReplies::resource(200, "profile",
                                   {{"profile", nlohmann::json::array({profileJson(*profile)})}});
}

// Applies the short keys the app sends; false when one of them has the wrong type.
bool applyProfileChanges(const nlohmann::json& changes, AccountProfile& profile) {
  // A missing key leaves the field as it was and counts as success, so {"fN": "Ann"} changes the
  // first name alone. The contains test must come first, since operator[] on a const object needs
  // the key to exist.
  const auto text = [&](const char* key, std::string& field) {
    if (!changes.contains(key)) return true;
    if (!changes[key].is_string()) return false;
    field = changes[key].get<std::string>();
    return true;
  };
  if (changes.contains("g")) {
    if (!changes["g"].is_number_integer()) return false;
    profile.gender = changes["g"].get<std::int64_t>();
  }
  // The chain stops at the first member of a wrong type, when earlier fields may already have
  // changed, so the caller must drop the profile on false.
  return text("fN", profile.firstName) && text("nN", profile.displayName) && text("c", profile.country) &&
         text("l", profile.language) && text("t", profile.timeZone);
}

// Changes a local copy and stores it only after every member has been applied, so a refused body
// changes nothing. An unknown account is reported before an invalid body.
Response updateProfile(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  const auto body = platform::BoundedJSON::parse(request.body);
  auto profile = data.accounts.profile(caller.kuid);
  if (!profile) return AccountsReplies::errorList(404, "Z100", "Unknown account");
  if (!body.is_object() || !body.contains("profile") || !body["profile"].is_object() ||
      !applyProfileChanges(body["profile"], *profile)) {
    return AccountsReplies::errorList(400, "Z120", "Invalid profile");
  }
  data.accounts.updateProfile(caller.kuid, *profile);
  return profileReply(profile);
}

Response setPassphrase(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  const auto body = platform::BoundedJSON::parse(request.body);
  // value() throws on anything but an object, hence the tests before it; a missing member ends as
  // null and fails the string test below.
  const auto hash = body.is_object() && body.contains("passphrase") && body["passphrase"].is_object()
                        ? body["passphrase"].value("pass_phrase", nlohmann::json())
                        : nlohmann::json();
  // Only a bcrypt hash is accepted: the passphrase itself must never reach the server.
  if (!hash.is_string() || !hash.get<std::string>().starts_with("$2")) {
    return AccountsReplies::errorList(400, "Z121", "Invalid passphrase");
  }
  // One reading of the clock serves both the stored record and the reply, so the client gets the
  // very time that was handed to the account.
  const auto now = platform::Clock::current()->nowMilliseconds();
  if (!data.accounts.setPassphrase(caller.kuid, {hash.get<std::string>(), now})) {
    return AccountsReplies::errorList(404, "Z100", "Unknown account");
  }
  return AccountsReplies::resource(201, "passphrase", {{"passphrase", {{"passphrase_time", now}}}});
}

// The account keeps no passphrase afterwards: its synced list can no longer be read.
Response removePassphrase(AccountsData& data, const SignedCaller& caller) {
  if (!data.accounts.removePassphrase(caller.kuid)) return AccountsReplies::errorList(404, "Z100", "Unknown account");
  return AccountsReplies::resource(200, "passphrase", {{"passphrase", nlohmann::json::object()}});
}

Response backupCodes(AccountsData& data, const SignedCaller& caller) {
  const auto codes = data.accounts.backupCodes(caller.kuid);
  if (!codes) return AccountsReplies::errorList(404, "Z100", "Unknown account");
  // Colons stand between codes only: "a1" and "b2" become "a1:b2", and an empty list gives an
  // empty text.
  std::string joined;
  for (const auto& code : *codes) joined += (joined.empty() ? "" : ":") + code;
  // Every value of an entry is text, as clients read them.
  return AccountsReplies::resource(200, "backupcodes",
                                   {{"backupcodes", nlohmann::json::array({{{"recoveryCode", joined}}})}});
}

Response resetPassword(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  using enum ValueKind;
  const auto fields = ResourceBody::fields(request.body, "resetpassword");
  // The order matters: absent fields are ruled out before *fields is read, and the members are
  // checked before newP is read as a text.
  if (!fields ||
      !ResourceBody::hasExactly(*fields,
                                {{"oldP", text}, {"newP", text}, {"rWS", flagText}, {"rAS", flagText}}) ||
      (*fields)["newP"].get<std::string>().empty()) {
    return AccountsReplies::errorList(400, "Z123", "Invalid password change");
  }
  // The flags arrive as text, not as JSON booleans: "true" sets one, any other text leaves it
  // false.
  const PasswordChange change{(*fields)["rWS"] == "true", (*fields)["rAS"] == "true"};
  if (!data.accounts.changePassword(caller.kuid, (*fields)["oldP"].get<std::string>(),
                                    (*fields)["newP"].get<std::string>(), change)) {
    return AccountsReplies::errorList(400, "Z124", "Invalid Password");
  }
  return AccountsReplies::resource(200, "resetpassword", {{"resetpassword", nlohmann::json::object()}});
}

}  // namespace

void SelfUserEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  const std::string base = kBasePath;
  // Each handler captures the shared_ptr by value, so the data lives as long as the handler does.
  server.handle(
      "GET", base + "/profile",
      RequestAuthentication::signedOnly(data, [data](const RecordedRequest&, const SignedCaller& caller) {
        return profileReply(data->accounts.profile(caller.kuid));
      }));
  server.handle("PUT", base + "/profile",
                RequestAuthentication::signedOnly(data, [data](const auto& request, const auto& caller) {
                  return updateProfile(*data, request, caller);
                }));
  server.handle("POST", base + "/passphrase",
                RequestAuthentication::signedOnly(data, [data](const auto& request, const auto& caller) {
                  // POST carries both actions; the header is looked at first, so a removal needs
                  // no body.
                  if (request.header("X-HTTP-Method-Override") == "DELETE") return removePassphrase(*data, caller);
                  return setPassphrase(*data, request, caller);
                }));
  server.handle("PUT", base + "/backupcodes",
                RequestAuthentication::signedOnly(data, [data](const RecordedRequest&, const auto& caller) {
                  return backupCodes(*data, caller);
                }));
  server.handle("PUT", base + "/resetpassword",
                RequestAuthentication::signedOnly(data, [data](const auto& request, const auto& caller) {
                  return resetPassword(*data, request, caller);
                }));
}

}  // namespace localkelo
