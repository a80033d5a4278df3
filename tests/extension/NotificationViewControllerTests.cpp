/*
 * Runs the extension's notification screen through the fixture's host and checks what is shown,
 * what is asked of the servers and how the interface is dismissed. A test presents a push with
 * some user information, takes an action and waits until the work this sets off has ended. The
 * first two tests look at the view and at the scopes used for tokens. The parameterised suite goes
 * through answers that must not be sent and expects the same outcome from each of them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/PVNetworkManager.h"
#include "app/PVUtil.h"
#include "extension/NotificationViewController.h"
#include "localkelo/accounts/TokenEndpoint.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "tests/extension/LoadedExtensionFixture.h"

namespace {

using platform::notifications::NotificationContentExtensionResponseOption;

// The extension's screen as the host runs it, over a delivered notification of the app.
class NotificationViewControllerTest : public extensiontest::LoadedExtensionFixture {
 protected:
  // Waits for idle after the host has its answer, since work may still be under way then and a
  // check that nothing happened would come too early. A failed assertion leaves this helper only,
  // not the calling test.
  void answer(const nlohmann::json& userInfo, const std::string& action) {
    takeWith(action, userInfo);
    ASSERT_TRUE(waitUntilIdle());
  }
};

TEST_F(NotificationViewControllerTest, ShowsTheNotificationWithTheIndicatorHidden) {
  answer(nlohmann::json::object(), "Open");
  EXPECT_EQ(controller->titleLabel()->text(), "Sign-in request");
  EXPECT_EQ(controller->contentLabel()->text(), "From a browser");
  EXPECT_TRUE(controller->loadingView()->isHidden());
  EXPECT_EQ(keyvant::PVUtil::shared()->appConfig(), keyvant::PVConfiguration::LiveMDM);
}

// Loading the view starts the sign-on framework for the account scopes alone, and the utility
// answers the network manager's token requests.
TEST_F(NotificationViewControllerTest, StartsTheSignOnFrameworkForTheAccountScopesOnly) {
  const keyvant::PVConfiguration configuration = keyvant::PVConfiguration::LiveMDM;
  EXPECT_EQ(keyvant::PVUtil::shared()->getAllScopes(configuration), configuration.scopes());
  // The configuration in force answers, whichever the caller names.
  EXPECT_EQ(keyvant::PVUtil::shared()->getAllScopes(keyvant::PVConfiguration::LocalAf),
            configuration.scopes());
  EXPECT_EQ(keyvant::PVNetworkManager::shared()->authenticationDelegate(), keyvant::PVUtil::shared());

  signIn();
  // After two hours the token from the sign-in is expected to be too old, so getOAuthToken has to
  // post to the token endpoint, and the body of that request shows the scopes.
  clock->advance(std::chrono::hours(2));
  keyvant::PVUtil::shared()->getOAuthToken("1001", [](auto, auto) {});
  // Looks through the recorded requests afresh on each call, so it can serve as the condition of
  // the wait. It gives nullopt until the post has arrived, and the dereferences below rely on that
  // wait.
  const auto refresh = [this]() -> std::optional<std::string> {
    for (const auto& request : kelo.accounts().requests()) {
      if (request.method == "POST" && request.path == localkelo::TokenEndpoint::kPath) return request.body;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(pumpUntil([&] { return refresh().has_value(); }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_NE(refresh()->find(configuration.scopes().front()), std::string::npos) << *refresh();
  EXPECT_EQ(refresh()->find("kelosearch"), std::string::npos) << *refresh();
}

struct UnsentCase {
  const char* name;
  nlohmann::json userInfo;
  const char* action;
};

class UnsentAnswerTest : public NotificationViewControllerTest,
                         public ::testing::WithParamInterface<UnsentCase> {};

// Nothing is sent, nothing is cleared, and the interface is dismissed once all the same.
TEST_P(UnsentAnswerTest, DismissesOnceAndLeavesEverything) {
  answer(GetParam().userInfo, GetParam().action);
  // Comparing the whole list proves a single dismissal: a second response option would make it
  // longer.
  EXPECT_EQ(interface->responseOptions(), std::vector<NotificationContentExtensionResponseOption>{
                                              NotificationContentExtensionResponseOption::dismiss});
  EXPECT_EQ(controller->notificationIdentifier(), "push-1");
  EXPECT_TRUE(earlierNotificationShows());
  EXPECT_EQ(interface->dismissRequests(), 0);
  EXPECT_FALSE(controller->loadingView()->isAnimating());
}

const std::string kRequest = "tokenid=t-1&kuid=9999&url=https%3A%2F%2Faccounts.kelo.test";

// This suite never signs an account in, so 9999 is not on the phone. OtherAction differs from
// Allow only in the case of its first letter, which shows that actions are matched with case.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnsentAnswerTest,
    ::testing::Values(UnsentCase{"NoRfid", nlohmann::json::object(), "Allow"},
                      UnsentCase{"RfidNotAText", {{"rfid", {{"tokenid", "t-1"}}}}, "Deny"},
                      UnsentCase{"OtherAction", {{"rfid", kRequest}}, "allow"},
                      UnsentCase{"AllowForAnAccountNotOnThePhone", {{"rfid", kRequest}}, "Allow"},
                      UnsentCase{"DenyWithoutTokenID", {{"rfid", "kuid=9999&url=x"}}, "Deny"},
                      // The approval client cannot send it: the indicator stops, nothing else.
                      UnsentCase{"DenyForAnAccountNotOnThePhone", {{"rfid", kRequest}}, "Deny"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
