/*
 * Builds the signed-in state the passgate tests start from and turns KPassgate's callbacks into
 * plain return values. Each sign-in is written twice, as keychain items for KPassgate to read and
 * as records on the local accounts server, and the two must agree or refreshes are refused. The
 * token, enhance and logout helpers go through await, which blocks the test while the main run
 * loop is pumped.
 */
#include "tests/platform/passgate/PassgateFixture.h"

#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/passgate/AccessTokenMap.h"
#include "platform/security/Keychain.h"

namespace platform::passgate::testing {
namespace {

namespace sec = platform::security;

}  // namespace

// The keychain gets its access groups before an item is stored, and a KPassgate set up by an
// earlier test is dropped before the new set-up.
PassgateFixture::PassgateFixture() {
  sec::Keychain::configure({kAppGroup, kExtensionGroup});
  KPassgate::reset();
  KPassgate::initWithClientID(kClientID, setUpScopes(), "kkvmdm://", nullptr, 4, accountsServers());
  storeItem("client_id", dataFromString(kClientID));
  // Expires 60,000 ms from now, which leaves the token valid until a test moves the clock.
  signIn(kKuid, "rt-1001", "at-1001", clock->nowMilliseconds() + 60'000, usMeta());
  // Passes nullopt to override the default app group, so this item names no access group.
  storeItem("KUID", dataFromString(kKuid), std::nullopt);
}

// KPassgate goes first, so its state is gone before the keychain under it is emptied.
PassgateFixture::~PassgateFixture() {
  KPassgate::reset();
  sec::Keychain::reset();
}

AccountsServers PassgateFixture::accountsServers() {
  return {kHomeServer, [](const std::string& baseURL) -> std::optional<std::string> {
            if (baseURL == kHomeServer || baseURL == std::string(kHomeServer) + "/") return kHomeServer;
            return std::nullopt;
          }};
}

std::vector<std::string> PassgateFixture::setUpScopes() {
  return {"idpserver.profile.READ", "idpserver.device.ALL", "search.READ"};
}

// The location is fixed to "us", so a meta without a "us" entry makes an account whose data centre
// can't be found. The expiry is in milliseconds and goes to both the keychain and the server.
void PassgateFixture::signIn(const std::string& kuid, const std::string& refreshToken,
                             const std::string& accessToken, std::int64_t expiresAt,
                             const std::string& meta) {
  const std::string prefix = std::string(kService) + "_" + kuid + "_";
  storeItem(prefix + "refresh_token", dataFromString(refreshToken));
  storeItem(prefix + "client_secret", dataFromString(kClientSecret));
  storeItem(prefix + "access_token_dictionary",
            AccessTokenMap::encode({kScopeKey, accessToken, expiresAt}).value());
  storeItem("KeyvantSSO_" + kuid + "_dcl_location", dataFromString("us"));
  storeItem("KeyvantSSO_" + kuid + "_dcl_meta", dataFromString(meta));

  auto& service = kelo.accountsService();
  service.accounts().add({kuid, kuid + "@kelo.test", {}, {}, std::nullopt});
  // Client id and secret are the same ones written to the keychain, as a refresh is made with
  // them.
  service.tokens().addRefreshToken({kuid, refreshToken, kClientID, kClientSecret});
  service.tokens().addAccessToken({kuid, accessToken, expiresAt, {}});
}

// Only adds; to change an existing item a test needs an update. A failed ASSERT here returns to
// the caller, which carries on.
void PassgateFixture::storeItem(const std::string& account, const Data& value,
                                const std::optional<std::string>& group) {
  sec::KeychainItem item;
  item.itemClass = sec::ItemClass::genericPassword;
  item.service = kService;
  item.account = account;
  item.generic = dataFromString(account);
  item.accessGroup = group;
  item.valueData = value;
  ASSERT_EQ(sec::Keychain::shared()->add(item), sec::errSecSuccess) << account;
}

// Searches without an access group, so an item is found in whichever group it lies. An error and
// an empty result both read as nullopt.
std::optional<Data> PassgateFixture::item(const std::string& account) const {
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::genericPassword;
  query.service = kService;
  query.account = account;
  query.returnData = true;
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess || found.empty()) {
    return std::nullopt;
  }
  return found.front().valueData;
}

std::string PassgateFixture::usMeta(const std::string& hosts) const {
  return usMetaNaming(kHomeServer, hosts);
}

std::string PassgateFixture::usMetaNaming(const std::string& accountsServer, const std::string& hosts) {
  return R"({"us": {"accounts": ")" + accountsServer + R"(", "hosts": )" + hosts + "}}";
}

TokenAnswer PassgateFixture::token(const std::optional<std::string>& kuid) {
  return await<TokenAnswer>([&](std::function<void(TokenAnswer)> deliver) {
    KPassgate::getOAuth2TokenForKUID(
        kuid, [deliver](std::optional<std::string> token, std::optional<Error> error) {
          // The thread is noted inside the continuation; after await the test is back on the main
          // thread and could no longer tell. With no answer at all, both token and error are
          // empty.
          deliver({std::move(token), std::move(error), DispatchQueue::isMainThread()});
        });
  });
}

TokenAnswer PassgateFixture::enhance() {
  return await<TokenAnswer>([&](std::function<void(TokenAnswer)> deliver) {
    KPassgate::enhanceScopes([deliver](std::optional<std::string> token, std::optional<Error> error) {
      deliver({std::move(token), std::move(error), DispatchQueue::isMainThread()});
    });
  });
}

bool PassgateFixture::checkAndLogout(const std::string& kuid) {
  return await<bool>([&](std::function<void(bool)> deliver) {
    KPassgate::checkAndLogoutUserDuringInvalidOAuthForKUID(kuid, [deliver](bool loggedOut) {
      // Checked here because only the bool is handed on. A false result can also mean that no
      // answer came.
      EXPECT_FALSE(DispatchQueue::isMainThread());
      deliver(loggedOut);
    });
  });
}

// Counts over all requests recorded so far, whichever account or method they had.
std::size_t PassgateFixture::tokenRequests() {
  std::size_t count = 0;
  for (const auto& request : kelo.accounts().requests()) {
    if (request.path == "/oauth/v2/token") ++count;
  }
  return count;
}

}  // namespace platform::passgate::testing
