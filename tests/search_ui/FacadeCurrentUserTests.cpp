/*
 * Exercises the shared kit's cached user and token when it is started more than once, or without
 * an auth adapter. Each start hands over a fresh config whose adapter names the account, and the
 * tests compare what the kit's getters then answer. Since the kit is one shared instance, a second
 * start meets the state that the first one left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::SearchKitBuildType;
using searchkit::SearchKitConfig;

class FacadeCurrentUserTest : public SearchKitFixture {
 protected:
  // Set on the class and not on one config, so it holds for both starts of a test.
  FacadeCurrentUserTest() { SearchKitConfig::setEnabledServices({"quillos"}); }

  static void startAs(const std::string& kuid) {
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
  }
};

// The tab shell starts the framework again when the user switches accounts.
TEST_F(FacadeCurrentUserTest, StartUpForAnotherAccountDropsTheCachedUser) {
  startAs("1001");
  // This read comes before the second start so that there is a user of account 1001 to drop.
  EXPECT_EQ(KeloSearchKit::sharedInstance()->getCurrentUserKUID(), "1001");
  startAs("2002");
  EXPECT_EQ(KeloSearchKit::sharedInstance()->getCurrentUser().email, "2002@kelo.test");
}

TEST_F(FacadeCurrentUserTest, StartUpForTheSameAccountKeepsTheCachedUser) {
  startAs("1001");
  const auto first = KeloSearchKit::sharedInstance()->getCurrentUser();
  auto config = std::make_shared<SearchKitConfig>();
  // Same account, but an adapter that would now describe it differently: the cached user stays.
  class Renamed final : public searchkit::KOSAuthAdapter {
    searchkit::KOSCurrentUser getCurrentUser() override {
      return searchkit::KOSCurrentUser("1001", "renamed@kelo.test", "Renamed", std::nullopt);
    }
  };
  config->setAuthAdapter(std::make_shared<Renamed>());
  KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
  // Both adapters answer 1001, so the id could not tell them apart; only the email shows whether
  // the second adapter was asked.
  EXPECT_EQ(KeloSearchKit::sharedInstance()->getCurrentUser().email, first.email);
}

TEST_F(FacadeCurrentUserTest, WithoutAnAdapterTheTokenFailsAtOnce) {
  // Starts filled, so that finding it empty proves the callback ran and passed no token.
  std::optional<std::string> token = "unset";
  std::optional<platform::Error> error;
  KeloSearchKit::sharedInstance()->getToken([&](std::optional<std::string> t, std::optional<platform::Error> e) {
    token = std::move(t);
    error = std::move(e);
  });
  // Nothing is pumped before these checks, so the callback must have run inside getToken.
  EXPECT_FALSE(token);
  ASSERT_TRUE(error);
  EXPECT_EQ(KeloSearchKit::sharedInstance()->getCurrentUserKUID(), searchkit::KOSAuthAdapter().getCurrentUser().kuid);
}

}  // namespace
}  // namespace searchkittest
