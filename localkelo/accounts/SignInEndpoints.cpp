/*
 * Serves the browser sign-in and the user info request, all on one shared AccountsData. The page
 * handler picks an account and redirects with a page token. The grant handler trades that token
 * for a pending grant, whose code and client secret it hands out encrypted to the caller's key;
 * the token endpoint later takes the grant by its code. User info stands apart from that chain and
 * identifies its account from the request's authentication.
 */
#include "localkelo/accounts/SignInEndpoints.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceKeyEncryption.h"
#include "localkelo/accounts/RandomToken.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

constexpr std::size_t kSecretBytes = 16;
constexpr std::size_t kCodeBytes = 16;
constexpr std::size_t kRtHashBytes = 8;
constexpr std::size_t kServerTokenBytes = 16;

// A missing parameter reads as empty text, so the callers' empty() checks refuse both cases alike.
std::string queryText(const RecordedRequest& request, const char* name) {
  return request.queryItem(name).value_or("");
}

std::string escaped(const std::string& text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::alphanumerics());
}

Response signInPage(AccountsData& data, const std::string& baseURL, const RecordedRequest& request) {
  const auto redirectURI = queryText(request, "redirect_uri");
  // Runs before an account is picked and a page opened, so a refused request leaves no page token
  // behind. A missing "response_type" reads as "" and fails here too.
  if (queryText(request, "client_id").empty() || redirectURI.empty() ||
      queryText(request, "response_type") != "code") {
    return AccountsReplies::oauthError(400, "invalid_request");
  }
  const auto kuid = data.signIns.nextAccount(data.accounts.kuids());
  if (!kuid) return AccountsReplies::errorList(404, "Z404", "No account to sign in");
  Response redirect;
  redirect.status = 302;
  redirect.contentType = "text/html";
  redirect.headers.emplace_back(
      "Location", redirectURI + "?access_token=" +
                      data.signIns.openPage(*kuid, platform::Clock::current()->nowMilliseconds()) +
                      "&accounts-server=" + escaped(baseURL) + "&location=" + BrowserSignIns::kLocation);
  return redirect;
}

Response grant(AccountsData& data, const RecordedRequest& request) {
  const auto clientId = queryText(request, "client_id");
  const auto redirectURI = queryText(request, "redirect_uri");
  const auto pushToken = queryText(request, "token");
  const auto key = queryText(request, "key");
  // Comes before takePage, so an incomplete request never touches its page token.
  if (clientId.empty() || redirectURI.empty() || pushToken.empty() || key.empty()) {
    return AccountsReplies::errorList(400, "Z141", "The grant is incomplete");
  }
  const auto kuid = data.signIns.takePage(queryText(request, "access_token"),
                                          platform::Clock::current()->nowMilliseconds());
  if (!kuid) return AccountsReplies::errorList(400, "Z142", "Invalid sign-in token");

  // The client id and redirect URI are kept because the code exchange compares them with its own
  // form. The secret made here is the one the client must present there, and it then stays bound
  // to the refresh token.
  PendingGrant pending{*kuid,
                       clientId,
                       randomToken(kSecretBytes),
                       randomToken(kRtHashBytes),
                       redirectURI,
                       BrowserSignIns::kLocation};
  const auto code = randomToken(kCodeBytes);
  const auto sealedSecret = DeviceKeyEncryption::encrypt(key, pending.clientSecret);
  const auto sealedCode = DeviceKeyEncryption::encrypt(key, code);
  // A key that cannot be encrypted to ends the request before addGrant, so no grant is stored
  // whose code nobody could read.
  if (!sealedSecret || !sealedCode) return AccountsReplies::errorList(400, "Z143", "Invalid device key");
  // Has to be built before the grant is stored: addGrant is given `pending` by move, after which
  // its rtHash can no longer be relied on.
  const nlohmann::json pushInfo = {
      {"gd_cs", *sealedSecret}, {"gd_t", *sealedCode}, {"gd_rh", pending.rtHash}};
  data.signIns.addGrant(code, std::move(pending));

  nlohmann::json reply = {{"gd_tok", randomToken(kServerTokenBytes)}};
  if (!data.signIns.silentPush()) {
    reply["push_info"] = pushInfo;
    return AccountsReplies::json(200, reply);
  }
  // With silent push on, the reply carries only "gd_tok", and the sealed values travel to the push
  // token instead. "rfid" holds them as JSON text inside the push, not as a nested object.
  const nlohmann::json push = {{"aps", {{"category", "SIGNIN_PUSH"}, {"content-available", 1}}},
                               {"rfid", platform::JSONText::of(pushInfo)}};
  data.signIns.deliverPush(pushToken, platform::JSONText::of(push));
  return AccountsReplies::json(200, reply);
}

Response userInfo(AccountsData& data, const RecordedRequest& request) {
  auto kuid = RequestAuthentication(data).account(request);
  if (auto* refusal = std::get_if<Response>(&kuid)) return std::move(*refusal);
  // A reference into the variant `kuid`, which must stay unchanged while `id` is in use.
  const auto& id = std::get<std::string>(kuid);
  const auto account = data.accounts.account(id);
  if (!account) return AccountsReplies::errorList(404, "Z404", "No such account");
  nlohmann::json reply = {{"Email", account->email}, {"Display_Name", account->profile.displayName}};
  std::int64_t number = 0;
  // The KUID goes out as a number only when the whole id parses: "123" gives 123, while "12a"
  // stops at the "a" and stays text. An empty id or one too large for 64 bits also stays text.
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  reply["KUID"] =
      error == std::errc() && end == id.data() + id.size() ? nlohmann::json(number) : nlohmann::json(id);
  if (!account->profile.firstName.empty()) reply["First_Name"] = account->profile.firstName;
  if (!account->profile.lastName.empty()) reply["Last_Name"] = account->profile.lastName;
  return AccountsReplies::json(200, reply);
}

}  // namespace

void SignInEndpoints::install(Server& server, std::shared_ptr<AccountsData> data) {
  // The base URL is read once, at install, and copied into the handler. The captured shared
  // pointer keeps the data alive as long as the handler.
  server.handle("GET", kPagePath, [data, baseURL = server.baseURL()](const RecordedRequest& request) {
    return signInPage(*data, baseURL, request);
  });
  server.handle("POST", kGrantPath, [data](const RecordedRequest& request) { return grant(*data, request); });
  server.handle("POST", kUserInfoPath,
                [data](const RecordedRequest& request) { return userInfo(*data, request); });
}

}  // namespace localkelo
