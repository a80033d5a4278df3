/*
 * Checks the privacy screen's three consent switches, its texts and its two links. The consent
 * tests set the analytics double's state before opening the screen and then compare the calls it
 * received. The link tests sign in, initialise the passgate framework with the configuration's
 * servers and read the addresses the application opened. Here order matters: account, location
 * meta and framework must be ready before a link is chosen, since the address is rewritten from
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PVEnvironment.h"
#include "app/PVPrivacyViewController.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Data.h"
#include "platform/passgate/KPassgate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/app/settings/SettingsFixture.h"
#include "tests/support/ControlAudit.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;

class PrivacyScreenTest : public SettingsFixture {
 protected:
  std::shared_ptr<keyvant::PVPrivacyViewController> open() {
    return show(std::make_shared<keyvant::PVPrivacyViewController>());
  }
  // A label without text reads "?", which keeps it apart from a label whose text was set to an
  // empty string.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text().value_or("?"); }
};

// The consents the SDK holds before the screen opens; the switches must start out in these
// positions.
struct PrivacyConsentCase {
  bool tracking, crashReports, personalData;
};

class PrivacyConsentTest : public PrivacyScreenTest, public ::testing::WithParamInterface<PrivacyConsentCase> {};

TEST_P(PrivacyConsentTest, TheSwitchesMirrorTheSDKAndEachToggleCallsOnlyItsSetter) {
  analytics->tracking = GetParam().tracking;
  analytics->crashReports = GetParam().crashReports;
  analytics->personalData = GetParam().personalData;
  // Calls made before the screen opens are counted, not cleared, so that the later comparison can
  // start right after them.
  const auto before = analytics->calls.size();
  const auto privacy = open();
  EXPECT_EQ(analytics->calls.size(), before) << "loading changes no consent";
  EXPECT_EQ(privacy->switchStats.lock()->isOn(), GetParam().tracking);
  EXPECT_EQ(privacy->switchCrash.lock()->isOn(), GetParam().crashReports);
  EXPECT_EQ(privacy->switchEmail.lock()->isOn(), GetParam().personalData);

  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::outlet("switchStats")));
  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::outlet("switchCrash")));
  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::outlet("switchEmail")));
  // Takes the calls made since the count above, which are those of the three toggles in the order
  // they were tapped.
  const std::vector<std::string> sent(analytics->calls.begin() + static_cast<long>(before), analytics->calls.end());
  // A toggle sends the opposite of its starting value, and to_string writes a bool as 0 or 1: with
  // tracking false at the start, the first call is "enableTracking:1".
  EXPECT_EQ(sent, (std::vector<std::string>{"enableTracking:" + std::to_string(!GetParam().tracking),
                                            "setCrashReportStatus:" + std::to_string(!GetParam().crashReports),
                                            "trackWithPII:" + std::to_string(!GetParam().personalData)}));
}

// Across the four cases every switch starts both off and on. Crash reports differ from the other
// two in the second and third case, so a crash switch wired to a neighbour's value would show.
INSTANTIATE_TEST_SUITE_P(Consents, PrivacyConsentTest,
                         ::testing::Values(PrivacyConsentCase{false, false, false}, PrivacyConsentCase{true, false, true},
                                           PrivacyConsentCase{false, true, false}, PrivacyConsentCase{true, true, true}));

TEST_F(PrivacyScreenTest, TheTextsComeFromTheAppAndTheSDKAndAMissingOneLeavesTheLabelEmpty) {
  // Replaces the whole set of SDK texts and leaves out the crash report title, which is the
  // missing one tested below.
  analytics->texts = {{"kanalytics.analytics.tracking.cell.title", "Share usage"},
                      {"kanalytics.analytics.anonymouse.cell.title", "Include my identity"}};
  const auto privacy = open();
  EXPECT_EQ(privacy->title(), "Privacy");
  EXPECT_EQ(text(privacy->labelAnalytics), "Analytics");
  EXPECT_EQ(text(privacy->labelAllowStats), "Share usage");
  EXPECT_EQ(text(privacy->labelAllowEmail), "Include my identity");
  // Empty and not "?": the label's text is set even when the SDK has none to give.
  EXPECT_EQ(text(privacy->labelAllowCrashReport), "");
  // The switch has to work without its title, so it is looked up by outlet name.
  ASSERT_TRUE(screen.toggleSwitch(ui::ViewQuery::outlet("switchCrash")));
  EXPECT_EQ(analytics->calls.back(), "setCrashReportStatus:1");
  // Its title missing, the crash switch shows a person nothing to know it by.
  const auto problems = testsupport::ControlAudit::unexplained(testsupport::ControlAudit::ofKeyWindow());
  // The whole list is compared, so the two switches that do have a title must not be reported.
  EXPECT_EQ(problems,
            (std::vector<testsupport::ControlProblem>{
                {"PVPrivacyViewController", "Switch \"switchCrash\"", testsupport::ControlAudit::kUnnamed}}));
  // The nameless switch is intended in this test, so the fixture is told to leave the screen
  // unchecked.
  leaveScreenUnchecked();

  auto& table = *privacy->tableView.lock();
  // Each link has a section to itself, so the rows are told apart by section: {0, 0} is the terms
  // and {1, 0} the policy.
  ASSERT_EQ(privacy->numberOfSections(table), 2);
  EXPECT_EQ(privacy->numberOfRows(table, 1), 1);
  EXPECT_EQ(privacy->cellForRow(table, {0, 0})->textLabel()->text(), "Terms of service");
  EXPECT_EQ(privacy->cellForRow(table, {1, 0})->textLabel()->text(), "Privacy policy");
  EXPECT_EQ(privacy->heightForRow(table, {0, 0}), 64);
  EXPECT_EQ(privacy->heightForHeader(table, 0), 12);
  EXPECT_EQ(privacy->viewForHeader(table, 0)->backgroundColor(), ui::Color::white());
  EXPECT_EQ(table.tableFooterView()->backgroundColor(), ui::Color::clear());
}

TEST_F(PrivacyScreenTest, ALinkOpensOnlyWhenTheFrameworkRewritesItsAddress) {
  const auto privacy = open();
  auto& table = *privacy->tableView.lock();
  auto& application = ui::Application::shared();
  // No current account: the framework rewrites nothing.
  privacy->didSelectRow(table, {0, 0});
  EXPECT_TRUE(application.openedURLs().empty());

  signIn("1001");
  const auto config = servicestest::kConfiguration;
  // Comes after the sign-in, so the framework is set up with an account present; the same row that
  // opened nothing above now opens a page.
  platform::passgate::KPassgate::initWithClientID(config.oauthClientID(), {}, config.urlScheme(), config.ssoBuildType(),
                                                  keyvant::PVEnvironment::shared().passgateAccountsServers(config));
  // The scheme has to be installed before the rows are chosen, so that the https pages can be
  // opened and recorded.
  application.installURLScheme("https");
  privacy->didSelectRow(table, {0, 0});
  privacy->didSelectRow(table, {1, 0});
  // Stops the test on any other count, because the next lines index both entries.
  ASSERT_EQ(application.openedURLs().size(), 2u);
  EXPECT_NE(application.openedURLs()[0].absoluteString().find("terms"), std::string::npos);
  EXPECT_NE(application.openedURLs()[1].absoluteString().find("privacy-policy"), std::string::npos);
  EXPECT_FALSE(popUp());
}

struct PageHostCase {
  const char* name;
  std::string mappedTo;
  std::vector<std::string> opened;
};

class PrivacyPageHostTest : public PrivacyScreenTest, public ::testing::WithParamInterface<PageHostCase> {};

// The sign-in's location meta names the hosts of the account's data centre: whoever shapes it
// chooses no page outside the family of the configuration's servers.
TEST_P(PrivacyPageHostTest, ALinkFollowsTheRewriteOnlyInsideTheFamily) {
  signIn("1001");
  const auto config = servicestest::kConfiguration;
  const nlohmann::json meta = {
      {"us",
       {{"accounts", "https://accounts.kelo.test"}, {"hosts", {{"www.kelo.test", GetParam().mappedTo}}}}}};
  // The key carries the account's id, so the meta belongs to the account just signed in. It is
  // stored before the framework starts and before a link is tapped.
  ASSERT_TRUE(keyvant::KVKeyChainWrapper::setData(platform::dataFromString(meta.dump()),
                                                  "KeyvantSSO_1001_dcl_meta", config.bundleService(),
                                                  config.appGroup()));
  platform::passgate::KPassgate::initWithClientID(
      config.oauthClientID(), {}, config.urlScheme(), config.ssoBuildType(),
      keyvant::PVEnvironment::shared().passgateAccountsServers(config));
  auto& application = ui::Application::shared();
  application.installURLScheme("https");
  open();

  // Tapped by the text a person sees, so the path from the window to the row is tested as well.
  ASSERT_TRUE(screen.tap(ui::ViewQuery::text("Terms of service")));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::text("Privacy policy")));
  std::vector<std::string> opened;
  for (const auto& url : application.openedURLs()) opened.push_back(url.absoluteString());
  EXPECT_EQ(opened, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Hosts, PrivacyPageHostTest,
                         ::testing::Values(PageHostCase{"ForeignHost",
                                                        "pages.elsewhere.test",
                                                        {"https://www.kelo.test/terms.html",
                                                         "https://www.kelo.test/privacy-policy.html"}},
                                           PageHostCase{"WebHostOfTheFamily",
                                                        "www.kelo-eu.test",
                                                        {"https://www.kelo-eu.test/terms.html",
                                                         "https://www.kelo-eu.test/privacy-policy.html"}},
                                           PageHostCase{"LookalikeWebHost",
                                                        "www.kelo-eu.test.elsewhere.test",
                                                        {"https://www.kelo.test/terms.html",
                                                         "https://www.kelo.test/privacy-policy.html"}},
                                           PageHostCase{
                                               "ServerOfTheFamily",
                                               "accounts-eu.kelo.test",
                                               {"https://accounts-eu.kelo.test/terms.html",
                                                "https://accounts-eu.kelo.test/privacy-policy.html"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace settingstest
