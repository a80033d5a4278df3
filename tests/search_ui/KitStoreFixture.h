#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/NotificationToken.h"
#include "search_ui/KOSAuthAdapter.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {

// A host adapter that lends the framework one access token of one account.
class TokenAdapter final : public searchkit::KOSAuthAdapter {
 public:
  TokenAdapter(std::string kuid, std::string token) : kuid_(std::move(kuid)), token_(std::move(token)) {}
  void getOAuthToken(TokenCompletion completion) override { completion(token_, std::nullopt); }
  searchkit::KOSCurrentUser getCurrentUser() override {
    return searchkit::KOSCurrentUser(kuid_, kuid_ + "@kelo.test", "User " + kuid_, std::nullopt);
  }

 private:
  std::string kuid_;
  std::string token_;
};

// One contact as the contacts server writes it.
nlohmann::json contact(std::int64_t kuid, const std::string& first, const std::string& last,
                       const std::string& status = "1", const std::string& type = "1");

// The framework started for account 1001 against the local search server, whose widget-data reply
// is the seeded one; the store file lives in the test's device directory.
class KitStoreFixture : public testsupport::LocalKeloFixture {
 protected:
  static constexpr std::int64_t kUser = 1001;

  KitStoreFixture();
  ~KitStoreFixture() override;

  // The facade started anew for the account, as after a restart of the app on the same device.
  void startKit(std::int64_t kuid = kUser) { startKit(std::to_string(kuid)); }
  // The same for a user id of any text.
  void startKit(const std::string& kuid);
  // What the search server was asked at `path`, in order.
  std::vector<localkelo::RecordedRequest> requestsTo(const std::string& path) {
    std::vector<localkelo::RecordedRequest> found;
    for (const auto& request : kelo.search().requests())
      if (request.path == path) found.push_back(request);
    return found;
  }
  // An access token the accounts server issued to the account.
  static std::string tokenOf(const std::string& kuid) { return "store-token-" + kuid; }
  static std::string tokenOf(std::int64_t kuid) { return tokenOf(std::to_string(kuid)); }
  // The account's two contact lists on the search server.
  void seedContacts(const std::vector<nlohmann::json>& personal,
                    const std::vector<nlohmann::json>& organisation, std::int64_t kuid = kUser);
  // The "start" of each contacts request, in order, prefixed "p" (personal) or "o" (organisation).
  std::vector<std::string> contactOffsets();
  std::size_t widgetRequests();
  // Rows of the entity in the store file, as the sqlite3 tool counts them.
  int rowsInFile(const std::string& entity) const;
  std::string sqlite3(const std::string& sql) const;
  // Pumps until both downloads have ended and their saves reached the file.
  bool waitForContactsEnd();

  int contactsEnds = 0;
  int widgetEnds = 0;

 private:
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace searchkittest
