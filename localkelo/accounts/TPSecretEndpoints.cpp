/*
 * Lets an account read, replace and remove its list of encrypted secrets and set its sync flag,
 * each behind a signed request with a scope. For each HTTP method, install pairs a function naming
 * the scope with a handler that gets the signed caller, whose KUID selects the data. Uploaded
 * elements pass through recordFrom into records, and listReply turns records back into JSON for
 * both reading and replacing.
 */
#include "localkelo/accounts/TPSecretEndpoints.h"

#include <nlohmann/json.hpp>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/SelfUserEndpoints.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

Response invalid(const std::string& message) { return AccountsReplies::errorList(400, "Z130", message); }

// Members a record does not hold are left out rather than sent as null, so a record uploaded with
// only "app_secret" and "digits" comes back with just those two. An empty list gives an empty
// array.
Response listReply(const std::vector<TPSecretRecord>& records) {
  auto array = nlohmann::json::array();
  for (const auto& record : records) {
    nlohmann::json element = {{"app_secret", record.appSecret}};
    if (record.appName) element["app_name"] = *record.appName;
    if (record.label) element["label"] = *record.label;
    if (record.period) element["period"] = *record.period;
    if (record.digits) element["digits"] = *record.digits;
    if (record.algorithm) element["algorithm"] = *record.algorithm;
    array.push_back(std::move(element));
  }
  return AccountsReplies::resource(200, "tpsecret", {{"tpsecret", array}});
}

// A text member, absent when missing; false when it is there but not text.
bool optionalText(const nlohmann::json& element, const char* key, std::optional<std::string>& into) {
  if (!element.contains(key)) return true;
  // A JSON null counts as present, so it is refused rather than read as absent.
  if (!element[key].is_string()) return false;
  into = element[key].get<std::string>();
  return true;
}

// An integer member, absent when missing; false when it is there but no integer.
bool optionalInteger(const nlohmann::json& element, const char* key, std::optional<std::int64_t>& into) {
  if (!element.contains(key)) return true;
  // Both "30" as text and 30.0 are refused; only a JSON integer such as 30 passes.
  if (!element[key].is_number_integer()) return false;
  into = element[key].get<std::int64_t>();
  return true;
}

// Absent for any fault in the element, so the caller needs a single check. Unknown members are
// ignored and do not reach the stored record.
std::optional<TPSecretRecord> recordFrom(const nlohmann::json& element) {
  if (!element.is_object() || !element.contains("app_secret") || !element["app_secret"].is_string()) {
    return std::nullopt;
  }
  TPSecretRecord record{element["app_secret"].get<std::string>(), std::nullopt, std::nullopt};
  // The phones encrypt every secret: a plaintext never reaches the server.
  if (!platform::Base32::decode(record.appSecret)) return std::nullopt;
  // Stops at the first member of the wrong type; the partly filled record is then discarded.
  if (!optionalText(element, "app_name", record.appName) || !optionalText(element, "label", record.label) ||
      !optionalInteger(element, "period", record.period) || !optionalInteger(element, "digits", record.digits) ||
      !optionalText(element, "algorithm", record.algorithm)) {
    return std::nullopt;
  }
  return record;
}

Response fetch(AccountsData& data, const SignedCaller& caller) {
  const auto list = data.tpSecrets.list(caller.kuid);
  // No list and an empty list differ: after an upload of an empty "tpsecret_all" this answers 200
  // with an empty array, and 404 only when nothing was uploaded or the list was removed.
  if (!list) return AccountsReplies::errorList(404, "Z131", TPSecretEndpoints::kNoListMessage);
  return listReply(*list);
}

Response replaceList(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  const auto body = platform::BoundedJSON::parse(request.body);
  if (!body.is_object() || !body.contains("tpsecret_all") || !body["tpsecret_all"].is_array()) {
    return invalid("Invalid tpsecret");
  }
  // All elements are checked before the store is touched, so one bad element among many leaves the
  // previous list as it was.
  std::vector<TPSecretRecord> records;
  for (const auto& element : body["tpsecret_all"]) {
    auto record = recordFrom(element);
    if (!record) return invalid("Invalid tpsecret");
    records.push_back(std::move(*record));
  }
  // The store takes its list by value, so `records` is copied here and still whole for the reply.
  data.tpSecrets.replaceList(caller.kuid, records);
  return listReply(records);
}

Response setSyncFlag(AccountsData& data, const RecordedRequest& request, const SignedCaller& caller) {
  const auto body = platform::BoundedJSON::parse(request.body);
  // Any missing level ends in a JSON null, which fails the comparison below like any other wrong
  // value.
  const auto flag = body.is_object() && body.contains("tpsecret") && body["tpsecret"].is_object()
                        ? body["tpsecret"].value("sync_tpsecret", nlohmann::json())
                        : nlohmann::json();
  // The flag is text: "true" passes, while the JSON boolean true is unequal to both strings and is
  // refused.
  if (flag != "true" && flag != "false") return invalid("Invalid sync_tpsecret");
  data.tpSecrets.setSyncEnabled(caller.kuid, flag == "true");
  return AccountsReplies::resource(200, "tpsecret", {{"tpsecret", {{"sync_tpsecret", flag}}}});
}

// Answers 200 whether or not there was a list to remove. The sync flag is stored separately and
// keeps its value.
Response removeList(AccountsData& data, const SignedCaller& caller) {
  data.tpSecrets.removeList(caller.kuid);
  return AccountsReplies::resource(200, "tpsecret", nlohmann::json::object());
}

// The value must match exactly: without the header, or with "delete" in lower case, a POST is
// treated as a replacement of the list.
bool overridesToDelete(const RecordedRequest& request) {
  return request.header("X-HTTP-Method-Override") == "DELETE";
}

}  // namespace

void TPSecretEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  const std::string path = std::string(SelfUserEndpoints::kBasePath) + "/tpsecret";
  server.handle(
      "GET", path,
      RequestAuthentication::signedWithScope(
          data, [](const RecordedRequest&) { return "idpserver.tpsecret.READ"; },
          [data](const RecordedRequest&, const SignedCaller& caller) { return fetch(*data, caller); }));
  // One path and method serve two operations. The scope function and the handler must decide by
  // the same test, or a token with the scope of one operation could carry out the other.
  server.handle("POST", path,
                RequestAuthentication::signedWithScope(
                    data,
                    [](const RecordedRequest& request) {
                      return overridesToDelete(request) ? "idpserver.tpsecret.DELETE"
                                                        : "idpserver.tpsecret.CREATE";
                    },
                    [data](const RecordedRequest& request, const SignedCaller& caller) {
                      return overridesToDelete(request) ? removeList(*data, caller)
                                                        : replaceList(*data, request, caller);
                    }));
  server.handle("PUT", path,
                RequestAuthentication::signedWithScope(
                    data, [](const RecordedRequest&) { return "idpserver.tpsecret.UPDATE"; },
                    [data](const RecordedRequest& request, const SignedCaller& caller) {
                      return setSyncFlag(*data, request, caller);
                    }));
}

}  // namespace localkelo
