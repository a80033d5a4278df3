/*
 * Exercises the signed-in tab shell: the tab it opens on, the usage events of its tabs, the start
 * and styling of the search framework, and the sync of the phone's details with the accounts
 * server. Most tests set flags, configuration or server answers first, then show the shell, whose
 * start sets the rest going. Tests with servers pump the main queue until recorded requests or the
 * screen reach the expected state, then let the remaining work finish before counting. The search
 * framework, the app's utilities and the asset catalog are shared instances, so what a test puts
 * there must be in place before the shell shows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/KeloSearchKitAuthImpl.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVConfiguration.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVSearchUtil.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/Utils/Localized.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/DeviceState.h"
#include "localkelo/accounts/TokenStore.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"
#include "search_client/Search/KSSearchAPI.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchKitConfig.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVConfiguration;
using keyvant::PVTabBarController;

// Common ground of the tables and server tests below: showing the shell, and asking the app and
// the search framework about their state afterwards.
class TabShellTest : public ShellsFixture {
 protected:
  // Runs `prepare` after the scene is loaded but before the shell becomes the window's root, so
  // the flags it sets are there when the shell first shows. The default is an empty function,
  // which is skipped.
  std::shared_ptr<PVTabBarController> showShell(
      const std::function<void(PVTabBarController&)>& prepare = {}) {
    auto shell = scene<PVTabBarController>("PVTabBarController");
    if (prepare) prepare(*shell);
    showRoot(shell);
    return shell;
  }
  // Null when the framework was not started, which SearchStartTable uses as its test of a start.
  static std::shared_ptr<searchkit::SearchKitConfig> searchConfig() {
    return searchkit::KeloSearchKit::sharedInstance()->searchKitConfig();
  }
  // The access token the app now holds for its current account.
  std::string currentToken() {
    // Shared with the callback, so an answer that comes after the pump gave up still has a place
    // to go.
    const auto token = std::make_shared<std::optional<std::string>>();
    keyvant::KeloSearchKitAuthImpl().getOAuthToken(
        [token](std::optional<std::string> answer, std::optional<platform::Error>) {
          // Writes on the main queue, where the pump reads. A missing token becomes empty text, so
          // that a failure too counts as an answer and ends the wait.
          platform::DispatchQueue::main()->async([token, answer] { *token = answer.value_or(""); });
        });
    pumpUntil([&] { return token->has_value(); });
    // Empty both for an answer without a token and for no answer in time.
    return token->value_or("");
  }
  // A search of every enabled service through the framework's client; its error, if any.
  std::optional<searchclient::SearchError> search() {
    auto query = std::make_shared<searchclient::SearchQuery>();
    query->setQuery("report");
    const auto request = searchclient::SearchRequestParams::SearchRequestParamsBuilder()
                             .setSearchQuery(query)
                             .setServicesToSearch(searchkit::SearchKitConfig::getEnabledServices())
                             .setNumberOfResults(25)
                             .build();
    // Answered on the main queue: the outcome, with the error if there was one.
    const auto outcome = std::make_shared<std::optional<std::optional<searchclient::SearchError>>>();
    // The outer optional tells whether an answer came, the inner one whether it was an error. A
    // success is therefore an outer value holding an empty inner one, and the pump waits for the
    // outer one only.
    searchclient::KSSearchAPI().search(*request, [outcome](std::shared_ptr<searchclient::SearchResponse>,
                                                           std::optional<searchclient::SearchError> failure) {
      platform::DispatchQueue::main()->async([outcome, failure] { *outcome = failure; });
    });
    EXPECT_TRUE(pumpUntil([&] { return outcome->has_value(); }));
    // No answer in time is returned as a default error, so that a caller expecting success does
    // not take silence for it.
    return outcome->value_or(searchclient::SearchError());
  }
};

// The tab a new shell opens on.

struct InitialTabCase {
  // Three flags put on the shell before it shows, and the index of the tab it must then have
  // selected.
  const char* name;
  bool showNotificationsScreen;
  bool showSettingsScreen;
  bool showAuthHome;
  std::size_t tab;
};

class InitialTabTable : public TabShellTest, public ::testing::WithParamInterface<InitialTabCase> {};

TEST_P(InitialTabTable, OpensOnTheTabItWasMadeFor) {
  const auto& row = GetParam();
  const auto shell = showShell([&row](PVTabBarController& made) {
    made.showNotificationsScreen = row.showNotificationsScreen;
    made.showSettingsScreen = row.showSettingsScreen;
    made.showAuthHome = row.showAuthHome;
  });
  EXPECT_EQ(shell->selectedIndex(), row.tab);
  ASSERT_TRUE(shell->tabBar()->unselectedItemTintColor());
  EXPECT_EQ(shell->tabBar()->unselectedItemTintColor()->components(),
            ui::Color::named("PVTabUnselectedColor")->components());
}

// The home flag wins over either other flag, and alerts win over settings: with alerts and
// settings both set the shell opens on tab 2, and with alerts and home set on tab 0.
INSTANTIATE_TEST_SUITE_P(TabShell, InitialTabTable,
                         ::testing::Values(InitialTabCase{"Home", false, false, false, 0},
                                           InitialTabCase{"Alerts", true, false, false, 2},
                                           InitialTabCase{"Settings", false, true, false, 3},
                                           InitialTabCase{"AlertsBeforeSettings", true, true, false, 2},
                                           InitialTabCase{"HomeOverAlerts", true, false, true, 0},
                                           InitialTabCase{"HomeOverSettings", false, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One usage event per tab choice.

struct TabEventCase {
  // One tab and the events that two taps on it must record, in order.
  const char* name;
  std::size_t tab;
  std::vector<int> events;
};

class TabEventTable : public TabShellTest, public ::testing::WithParamInterface<TabEventCase> {};

TEST_P(TabEventTable, RecordsEachChoiceOfATab) {
  const auto& row = GetParam();
  const auto shell = showShell();
  // A fifth tab, which has no event of its own.
  auto tabs = shell->viewControllers();
  tabs.push_back(std::make_shared<ui::ViewController>());
  shell->setViewControllers(tabs, false);
  // Drops what was recorded while the shell was made and shown, so that only the taps below count.
  events->events.clear();

  ASSERT_TRUE(shell->tapTab(row.tab));
  // A tap on the tab already selected has to record again, which is why the rows list their event
  // twice.
  ASSERT_TRUE(shell->tapTab(row.tab)) << "choosing the same tab again";
  EXPECT_EQ(events->events, row.events);
}

// For the first four tabs the event is 69 plus the tab's index, so tab 2 gives 71 twice. The added
// fifth tab can be chosen but records nothing.
INSTANTIATE_TEST_SUITE_P(TabShell, TabEventTable,
                         ::testing::Values(TabEventCase{"Codes", 0, {69, 69}},
                                           TabEventCase{"Home", 1, {70, 70}},
                                           TabEventCase{"Alerts", 2, {71, 71}},
                                           TabEventCase{"Settings", 3, {72, 72}},
                                           TabEventCase{"Other", 4, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The search framework's start.

struct ConfigurationCase {
  // A configuration and whether the shell, shown under it, starts the search framework.
  const char* name;
  PVConfiguration configuration;
  bool startsSearch;
};

class SearchStartTable : public TabShellTest, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(SearchStartTable, OnlyConfigurationsWithSearchableServicesStartTheSearch) {
  const auto& row = GetParam();
  // Comes before the shell is made, because the shell's start is what has to differ between
  // configurations.
  keyvant::PVUtil::shared()->initilialise(row.configuration);
  const auto shell = showShell();

  EXPECT_EQ(searchConfig() != nullptr, row.startsSearch);
  // The shell becomes the framework's delegate in every row, so a delegate that is set is no sign
  // that the search was started.
  EXPECT_EQ(searchkit::KeloSearchKit::sharedInstance()->oriSearchDelegate(), shell)
      << "the host all the same";
}

INSTANTIATE_TEST_SUITE_P(
    TabShell, SearchStartTable,
    ::testing::Values(ConfigurationCase{"Live", PVConfiguration::Live, true},
                      ConfigurationCase{"Local", PVConfiguration::Local, true},
                      ConfigurationCase{"LocalAf", PVConfiguration::LocalAf, false},
                      ConfigurationCase{"LiveMDM", PVConfiguration::LiveMDM, true},
                      ConfigurationCase{"LocalMDM", PVConfiguration::LocalMDM, true},
                      ConfigurationCase{"LocalTestMachine", PVConfiguration::LocalTestMachine, false},
                      ConfigurationCase{"LocalTestMachine4", PVConfiguration::LocalTestMachine4, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The look expected with the app's asset catalog in place or emptied. The order of `fontNames`
// matters: the test compares all but the last as one list and takes the last for the navigation
// title.
struct StyleCase {
  const char* name;
  bool assets;
  std::vector<std::string> fontNames;  // regular, bold, light, medium, thin, navigation title
  ui::Color title;
  ui::Color background;
  ui::Color accent;
};

class SearchStyleTable : public TabShellTest, public ::testing::WithParamInterface<StyleCase> {};

// Reads the light variant alone, for the bar's tint colour; the theme's colours are compared in
// both variants.
ui::Color::Components light(const searchkit::KSDynamicColor& color) { return color.light.components(); }

TEST_P(SearchStyleTable, HandsTheFrameworkTheAppsFontsAndColoursOrThePlatformsFallbacks) {
  const auto& row = GetParam();
  // Emptied before the shell shows, so that the app's fonts and colours are already gone when the
  // shell puts its style together. The shell's scene still loads afterwards.
  if (!row.assets) ui::AssetCatalog::shared().reset();
  const auto searchKit = searchkit::KeloSearchKit::sharedInstance();
  // A framework started before with debug logging and the theme-coloured query bar.
  searchKit->initialize(std::make_shared<searchkit::SearchKitConfig>(), searchkit::SearchKitBuildType::debug);
  searchKit->setSuggestionNavColorAsThemeColor(true);
  showShell();

  const auto config = searchConfig();
  ASSERT_TRUE(config);
  // Both settings were on before the shell showed, so these two lines prove that its start
  // switches them off and does not just leave a default alone.
  EXPECT_FALSE(searchKit->printDebugLog());
  EXPECT_FALSE(searchKit->isSuggestionNavColorAsThemeColor());
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::KeloSearchKitAuthImpl>(config->getAuthAdapter()));
  EXPECT_EQ(config->getPListFileNameForSearchKit(), "SearchKitCustomization.plist");
  EXPECT_EQ(config->getSearchKitThemeColor().components(), row.accent.components());

  const auto& fonts = *config->getFontConfig();
  // A font name that was never set compares as empty text and so fails against the row. `end() -
  // 1` leaves out the title font, which is checked on the bar instead.
  EXPECT_EQ((std::vector<std::string>{fonts.regularFontName.value_or(""), fonts.boldFontName.value_or(""),
                                      fonts.lightFontName.value_or(""), fonts.mediumBoldFontName.value_or(""),
                                      fonts.thinFontName.value_or("")}),
            std::vector<std::string>(row.fontNames.begin(), row.fontNames.end() - 1));

  auto& bar = *config->getSearchKitNavigationBarConfig();
  EXPECT_EQ(bar.backButtonAvailability(), true);
  EXPECT_EQ(bar.isLightStatusbarStyle(), true);
  EXPECT_EQ(bar.navigationBarTranslucent(), true);
  EXPECT_EQ(bar.navigationTitleFont().fontName(), row.fontNames.back());
  EXPECT_EQ(bar.navigationTitleFont().pointSize(), 16);
  EXPECT_EQ(bar.navigationTitleColor().components(), row.title.components());
  EXPECT_EQ(bar.navigationBarButtonTintColor().components(), row.title.components());
  EXPECT_EQ(light(bar.navigationBarTintColor()), row.background.components());

  const auto& theme = *config->getSearchKitThemeConfig();
  // Pairs each theme colour with the row's colour it must equal. The text of the selected tab is
  // the exception: it is white in both rows, whatever the title colour.
  const std::vector<std::pair<const searchkit::KSDynamicColor*, ui::Color>> expected = {
      {&theme.viewBackgroundColor, row.background},
      {&theme.titleTextColor, row.title},
      {&theme.subtitleTextColor, row.title},
      {&theme.CardViewbackgroundColor, row.background},
      {&theme.buttonTintColor, row.accent},
      {&theme.iconTintColor, row.accent},
      {&theme.separatorLineColor, row.accent},
      {&theme.tabBarSelectedTabTextColor, ui::Color::white()},
      {&theme.tabBarNonSelectedTabTextColor, row.title},
      {&theme.tabBarSelectionIndicatorColor, row.accent}};
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const auto& [color, want] = expected[index];
    // The same value is wanted in both variants, since the app hands over one look that does not
    // change in dark mode. The index in the message finds the failing entry in the table above.
    EXPECT_EQ(color->light.components(), want.components()) << "colour " << index;
    EXPECT_EQ(color->dark.components(), want.components()) << "colour " << index << ", dark";
  }
}

// Asked of the platform instead of written out, so the fallback row holds whatever the system font
// is called. The size of 12 plays no part, as only the name is kept.
const auto kSystem = ui::Font::systemFont(12).fontName();

// Colour bytes are scaled to the range 0 to 1: 0xEE / 255.0 is 238 / 255, about 0.933. The
// background is white in both rows, so only the fonts, the title and the accent tell the app's
// style from the fallback.
INSTANTIATE_TEST_SUITE_P(
    TabShell, SearchStyleTable,
    ::testing::Values(StyleCase{"AppAssets",
                                true,
                                {"NunitoSans-Regular", "NunitoSans-Bold", "NunitoSans-Light",
                                 "NunitoSans-Medium", "NunitoSans-Thin", "NunitoSans-SemiBold"},
                                ui::Color::rgba(0x1D / 255.0, 0x1D / 255.0, 0x3F / 255.0),
                                ui::Color::white(),
                                ui::Color::rgba(0xEE / 255.0, 0x4A / 255.0, 0x72 / 255.0)},
                      StyleCase{"PlatformFallbacks",
                                false,
                                {kSystem, kSystem, kSystem, kSystem, kSystem, kSystem},
                                ui::Color::darkText(),
                                ui::Color::white(),
                                ui::Color::systemPurple()}),
    [](const auto& info) { return std::string(info.param.name); });

// The signed-in shell against the local servers.

TEST_F(TabShellTest, TheSearchWarmsUpWithTheCurrentAccountsToken) {
  signIn("1001");
  showShell();
  ASSERT_TRUE(pumpUntil([this] { return !searchRequestsTo("/api/warmup").empty(); }));
  // Only the first warm-up is compared, because the app may soon hold a wider token, as the next
  // test shows.
  EXPECT_EQ(searchRequestsTo("/api/warmup").front().header("Authorization"),
            "Kelo-oauthtoken " + accessTokenOf("1001"));
}

TEST_F(TabShellTest, TheFrameworksFirstStartForAnAccountWidensTheAccountsScopes) {
  // The sign-in's token carries none of the search scopes, which the search server wants.
  signIn("1001");
  const auto searchScopes = keyvant::PVSearchUtil().getScopes();
  // An empty list is a subset of every grant, so without this check the superset comparison below
  // would prove nothing.
  ASSERT_FALSE(searchScopes.empty());
  // Counted after the sign-in, so that only a token request made once the shell shows can raise
  // the number.
  const auto grantsBefore = requestsTo("/oauth/v2/token").size();
  showShell();
  // The single-sign-on framework asks the accounts server for a fresh grant of the app's scopes,
  // the search scopes among them, and the searches go out with it.
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("/oauth/v2/token").size() > grantsBefore; }));
  // The server records the request before the app has its answer, so this second wait asks the app
  // itself until its token is no longer the sign-in's. Each check runs the pump of `currentToken`
  // inside this one.
  ASSERT_TRUE(pumpUntil([&] { return currentToken() != accessTokenOf("1001"); }));
  // Looks the new token up in the server's own records, so the scopes compared are those really
  // granted and not those the app asked for.
  const auto granted = server().tokens().grantOf(currentToken());
  ASSERT_TRUE(granted);
  EXPECT_THAT(granted->scopes, ::testing::IsSupersetOf(searchScopes));
  EXPECT_FALSE(search().has_value());
  // The last search request is the one just made, and it has to carry the widened token.
  EXPECT_EQ(searchRequestsTo("/api/v1/search").back().header("Authorization"),
            "Kelo-oauthtoken " + currentToken());
}

// After the launch sync: this phone's details, then the home screen.

class DeviceDetailsTest : public TabShellTest {
 protected:
  // The phone's push token is appended to this path, so the closing slash has to stay.
  static constexpr const char* kDevicePath = "/api/v1/account/self/user/self/device/";

  DeviceDetailsTest() {
    // The account's record does not describe this phone yet; the server knows the account uses
    // passwordless sign-in with Face ID, which the phone learns from the launch sync.
    signIn("1001");
    // Changes the server's record only. The phone's stored account stays behind until a launch
    // sync, which is what gives the home screen something to redraw.
    server().deviceState().setSecurity("1001",
                                       localkelo::AccountSecurity{.mode = 2, .modePref = 0, .bioType = 2});
  }

  // Shows a shell and takes home from the root of the navigation stack in its first tab. The card
  // is read at once, with no wait in between, so `drawnFirst` keeps the look from before the sync.
  // A second call replaces all three members, and `modeShown` then reads the new home screen.
  std::shared_ptr<keyvant::PVAuthHomeViewController> showShellAndHome() {
    shell = showShell();
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers().front());
    home = std::dynamic_pointer_cast<keyvant::PVAuthHomeViewController>(stack->viewControllers().front());
    drawnFirst = modeShown();
    return home;
  }
  // What home's card tells of the account's sign-in: no MFA, or its sign-in kind and mode.
  std::string modeShown() const {
    // Visibility decides which labels are read: a showing no-MFA view ends it, otherwise a showing
    // `viewMFA` picks the first pair of labels and a hidden one the secondary pair. The views are
    // held weakly, so `home` must be set and alive.
    if (!home->viewNoMFA.lock()->isHidden()) return "none";
    const bool primary = !home->viewMFA.lock()->isHidden();
    const auto kind = primary ? home->labelPasswordless : home->labelSecondaryPasswordPref;
    const auto mode = primary ? home->labelPreference : home->labelSecondaryModePref;
    return kind.lock()->text().value_or("") + " / " + mode.lock()->text().value_or("");
  }
  // Builds from the stored account the very text `modeShown` reads off the card, so equality means
  // that home has drawn the current account. A raw mode that matches no known value counts as
  // none.
  static std::string storedMode() {
    const auto user = keyvant::PVUserHandler::shared()->getCurrentUser();
    const auto mode = keyvant::MFAModesFromRawValue(user->modePref).value_or(keyvant::MFAModes::None);
    if (mode == keyvant::MFAModes::None) return "none";
    return keyvant::Localized::string(user->isPasswordless ? "Common_passwordless" : "Common_withPassword") + " / " +
           keyvant::title(mode);
  }
  // The launch syncs and updates of this phone, in the order the server received them.
  std::vector<std::string> deviceCalls() {
    std::vector<std::string> calls;
    // Launch syncs are matched by the end of the path, so the shell's and home's count alike,
    // while an update counts only as a PUT for this phone's push token. Other requests are left
    // out.
    for (const auto& request : kelo.accounts().requests()) {
      if (request.path.ends_with("/launchsync")) calls.emplace_back("launchsync");
      if (request.method == "PUT" && request.path == kDevicePath + kPushToken()) calls.emplace_back("update");
    }
    return calls;
  }
  // A std::string, so that adding it to the plain character pointer `kDevicePath` joins the two
  // texts.
  static std::string kPushToken() { return servicestest::kPushToken; }
  // False as well when there is no overlay at all, so it passes only where one exists and has been
  // taken off its parent view.
  static bool overlayGone() {
    const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
    return overlay && !overlay->superview();
  }

  std::shared_ptr<PVTabBarController> shell;
  std::shared_ptr<keyvant::PVAuthHomeViewController> home;
  // Home's card as it stood before the launch sync was answered.
  std::string drawnFirst;
};

TEST_F(DeviceDetailsTest, AChangedPhoneIsUpdatedThenSyncedAgainBeforeTheHomeScreenRedraws) {
  showShellAndHome();
  // Home syncs its account on its own as it loads, beside the shell's sync, update and sync.
  ASSERT_TRUE(pumpUntil([this] { return deviceCalls().size() == 4 && deviceCalls().back() == "launchsync"; }));
  // The last sync reaches the server before its answer reaches the screen, so the number of calls
  // alone does not say that home has redrawn.
  ASSERT_TRUE(pumpUntil([this] { return modeShown() == storedMode(); }));
  // Lets late requests arrive first, so that a second update would be counted below.
  ASSERT_TRUE(waitUntilIdle());
  drainMain();

  auto calls = deviceCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 1);
  // A passing order is launchsync, launchsync, update, launchsync. What follows the single update
  // can only be a sync, since `deviceCalls` lists no third kind.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "update") + 1, calls.end()) << "synced again after the update";
  // Without this the test would also pass if the card had shown the right mode from the start and
  // never redrawn.
  EXPECT_NE(modeShown(), drawnFirst);
  EXPECT_TRUE(overlayGone()) << "the overlay covered the home screen during the update";
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  // The stored account now describes this phone, so a further launch would have nothing to send.
  EXPECT_FALSE(keyvant::PVDeviceAPIHandler::shared()->isUpdateRequired(
      *keyvant::PVUserHandler::shared()->getCurrentUser()));
}

TEST_F(DeviceDetailsTest, AFailedUpdateRemovesTheOverlayAndStops) {
  // Takes the place of the server's answer to this phone's update alone; the launch syncs still
  // succeed. It has to be set before the shell shows.
  kelo.accounts().handle("PUT", kDevicePath + kPushToken(), [](const localkelo::RecordedRequest&) {
    return localkelo::AccountsReplies::errorList(500, "Z500", "Try again later");
  });
  showShellAndHome();
  // Three calls are reached as soon as the server has the update, before the phone knows that it
  // failed, so the removal of the overlay is awaited too.
  ASSERT_TRUE(pumpUntil([this] { return deviceCalls().size() == 3 && overlayGone(); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();

  auto calls = deviceCalls();
  // Home's own sync may arrive on either side of the update, so the calls are compared without
  // their order.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"launchsync", "launchsync", "update"}))
      << "the shell stops after the failed update; home synced on its own";
  EXPECT_FALSE(ui::Application::shared().isNetworkActivityIndicatorVisible());
  EXPECT_EQ(modeShown(), storedMode()) << "drawn by home's own sync";
}

TEST_F(DeviceDetailsTest, AnUnchangedPhoneGoesStraightToTheHomeScreen) {
  showShellAndHome();
  // The first round makes four calls: the shell's sync, update and second sync, and home's own
  // sync. The update has to be through before the second shell shows, or the phone would still
  // count as changed.
  ASSERT_TRUE(pumpUntil([this] { return deviceCalls().size() == 4; }));
  ASSERT_TRUE(waitUntilIdle());
  // A second shell for the same phone: the record now describes it, so the shell's sync and
  // home's own are all.
  showShellAndHome();
  // Two more syncs bring the four calls to six.
  ASSERT_TRUE(pumpUntil([this] { return deviceCalls().size() == 6 && modeShown() == storedMode(); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  // Counted again once all is quiet: a needless update with its second sync would have made it
  // eight.
  EXPECT_EQ(deviceCalls().size(), 6u);
  EXPECT_EQ(deviceCalls().back(), "launchsync");
}

}  // namespace
}  // namespace shellstest
