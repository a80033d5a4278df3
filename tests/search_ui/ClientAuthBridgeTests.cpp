#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSClientAuthImpl.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;

// A host adapter of one data centre that answers every token question twice.
class DataCentreAdapter final : public searchkit::KOSAuthAdapter {
 public:
  explicit DataCentreAdapter(std::string token) : token_(std::move(token)) {}
  void getOAuthToken(TokenCompletion completion) override {
    completion(token_, std::nullopt);
    completion(token_ + "-again", std::nullopt);
  }
  searchkit::KOSCurrentUser getCurrentUser() override {
    return searchkit::KOSCurrentUser("1234567890123", "", "", std::nullopt);
  }
  std::string getTransformedURL(const std::string& url) override { return url + "?dc=eu"; }
  void checkAndLogout() override { ++logoutChecks; }
  int logoutChecks = 0;

 private:
  std::string token_;
};

class ClientAuthBridgeTest : public SearchKitFixture {
 protected:
  static void startWith(std::shared_ptr<searchkit::KOSAuthAdapter> adapter) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::move(adapter));
    KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  }
  std::vector<std::string> tokens() {
    std::vector<std::string> answers;
    bridge.getOAuthToken([&answers](std::optional<std::string> token, std::optional<platform::Error> error) {
      answers.push_back(token.value_or("<none>") + (error ? " with error" : ""));
    });
    return answers;
  }

  searchkit::KSClientAuthImpl bridge;
};

TEST_F(ClientAuthBridgeTest, TheBaseAdapterAnswersAtOnceAndChangesNothing) {
  startWith(std::make_shared<searchkit::KOSAuthAdapter>());
  EXPECT_EQ(tokens(), std::vector<std::string>{""}) << "answered before returning";
  EXPECT_EQ(bridge.getTransformedURL("https://search.kelo.test/api"), "https://search.kelo.test/api");
  EXPECT_EQ(bridge.getCurrentUserKUID(), -1) << "the empty id is no number";
  bridge.checkAndLogout();
}

TEST_F(ClientAuthBridgeTest, EachQuestionReachesTheHostAdapterAsItAnswers) {
  const auto adapter = std::make_shared<DataCentreAdapter>("eu-token");
  startWith(adapter);
  EXPECT_EQ(tokens(), (std::vector<std::string>{"eu-token", "eu-token-again"})) << "both answers pass";
  EXPECT_EQ(bridge.getCurrentUserKUID(), 1234567890123);
  EXPECT_EQ(bridge.getTransformedURL("https://search.kelo.test/api"), "https://search.kelo.test/api?dc=eu");
  bridge.checkAndLogout();
  EXPECT_EQ(adapter->logoutChecks, 1);
}

TEST_F(ClientAuthBridgeTest, ASecondStartUpsAdapterTakesOverAtTheNextQuestion) {
  startWith(std::make_shared<DataCentreAdapter>("first"));
  EXPECT_EQ(tokens().front(), "first");
  startWith(std::make_shared<DataCentreAdapter>("second"));
  EXPECT_EQ(tokens().front(), "second");
  startWith(std::make_shared<SignedInAdapter>("-1"));
  EXPECT_EQ(bridge.getCurrentUserKUID(), -1);
}

TEST_F(ClientAuthBridgeTest, BeforeStartUpTheTokenFailsAtOnce) {
  EXPECT_EQ(tokens(), std::vector<std::string>{"<none> with error"});
}

}  // namespace
}  // namespace searchkittest
