/*
 * Starts, restarts and shuts down the shared search kit and checks what that leaves behind: the
 * service list stored per user, the question put to the host's delegate, the debug switch, the
 * life-cycle observers, the URL handling and the styling. The start helper returns with main-queue
 * work still pending, and the delegate is asked from that queued work, so tests drain the queue
 * before counting questions. Two parameterised tables cover the scope check and the debug mode;
 * the other tests each run one fixed sequence. The kit, notification centre and user defaults are
 * shared objects, so one start sees what an earlier start in the same test stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLProtocol.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/web/WebViewProtocolBridge.h"
#include "search_ui/Callouts/CalloutURLProtocol.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::SearchKitBuildType;
using searchkit::SearchKitConfig;
using searchkit::UserPrefManager;

class FacadeStartUpTest : public SearchKitFixture {
 protected:
  // Each call hands a newly built configuration to the same kit instance, so calling it twice is a
  // real second start. It does not drain the main queue, which lets a test look at or change state
  // between the return of start-up and its queued task.
  static void startAs(const std::string& kuid, SearchKitBuildType mode = SearchKitBuildType::unspecified) {
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    KeloSearchKit::sharedInstance()->initialize(config, mode);
  }
  // An empty list goes through the reset instead of the setter, and the scope table then expects
  // appSupportedServices() to be empty. Call it before startAs, which takes the list into account.
  static void enable(const std::vector<std::string>& services) {
    if (services.empty()) {
      SearchKitConfig::resetEnabledServices();
    } else {
      SearchKitConfig::setEnabledServices(services);
    }
  }
  // The result of post() counts the observers it reached, so the sum covers both notifications.
  // These are real posts: the observers run whenever a test counts them.
  static std::size_t lifeCycleObserversCalled() {
    auto& center = platform::NotificationCenter::defaultCenter();
    return center.post(platform::ui::Application::kWillResignActiveNotification) +
           center.post(platform::ui::Application::kWillTerminateNotification);
  }
};

// The scope check of a start-up, after an earlier start that stored `before` for the user.

struct ScopeCheckCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string kuid;
  // Absent means nothing is stored beforehand, which is a first start for this user.
  std::optional<std::vector<std::string>> before;
  // Compared with appSupportedServices() and, through storedAfter, with the stored list in this
  // same order.
  std::vector<std::string> enabled;
  bool delegateSet;
  // Number of times the delegate must have been asked once the main queue is drained.
  int scopeEnhancements;
  // What the user's stored list is afterwards; absent when nothing may be stored.
  std::optional<std::vector<std::string>> storedAfter;
};

class FacadeScopeCheckTable : public FacadeStartUpTest, public ::testing::WithParamInterface<ScopeCheckCase> {};

// Seeds the stored list, starts the kit and counts the questions before and after draining. The
// list from the last start is the yardstick: with quillos stored, enabling quillos and jabbro asks
// once, while dropping from both to quillos asks nothing.
TEST_P(FacadeScopeCheckTable, AsksTheHostOnlyForServicesTheUsersLastStartLacked) {
  const auto& row = GetParam();
  const auto number = KeloSearchKit::kuidNumber(row.kuid);
  // Must come before the start, because start-up compares against this list and then overwrites
  // it. The fallback id 0 is not reached by the present rows: those without a usable number have
  // no earlier list.
  if (row.before) UserPrefManager::setAppSupportedServiceListForUser(*row.before, number.value_or(0));
  enable(row.enabled);
  const auto delegate = std::make_shared<RecordingDelegate>();
  // The delegate exists even when it is not handed over, so its count can be read in both cases
  // and stays 0 when unset.
  if (row.delegateSet) KeloSearchKit::sharedInstance()->setOriSearchDelegate(delegate);

  startAs(row.kuid);
  EXPECT_EQ(delegate->scopeEnhancements, 0) << "only after start-up has returned";
  drainMain();
  EXPECT_EQ(delegate->scopeEnhancements, row.scopeEnhancements);
  EXPECT_EQ(KeloSearchKit::sharedInstance()->appSupportedServices(), row.enabled);
  // Without a number there is no id to look up, so the stored list is compared for numeric ids
  // alone.
  if (number) {
    EXPECT_EQ(UserPrefManager::getAppSupportedServiceListForUser(*number), row.storedAfter);
  }
}

using FacadeServiceList = std::vector<std::string>;

// SameServices swaps the order of two services: nothing is asked, yet the stored list takes the
// new order. NoDelegateStillStores shows that storing does not depend on a delegate. The
// twenty-digit id is larger than 18446744073709551615, the greatest unsigned 64-bit value, so it
// counts as no number.
INSTANTIATE_TEST_SUITE_P(
    FacadeStartUp, FacadeScopeCheckTable,
    ::testing::Values(
        ScopeCheckCase{"FirstStart", "1001", std::nullopt, {"quillos"}, true, 1, FacadeServiceList{"quillos"}},
        ScopeCheckCase{"FirstStartWithoutServices", "1001", std::nullopt, {}, true, 1, FacadeServiceList{""}},
        ScopeCheckCase{"SameServices", "1001", FacadeServiceList{"quillos", "jabbro"}, {"jabbro", "quillos"}, true, 0,
                       FacadeServiceList{"jabbro", "quillos"}},
        ScopeCheckCase{"OneMore", "1001", FacadeServiceList{"quillos"}, {"quillos", "jabbro"}, true, 1,
                       FacadeServiceList{"quillos", "jabbro"}},
        ScopeCheckCase{"OneFewer", "1001", FacadeServiceList{"quillos", "jabbro"}, {"quillos"}, true, 0,
                       FacadeServiceList{"quillos"}},
        ScopeCheckCase{"NoDelegateStillStores", "1001", std::nullopt, {"quillos"}, false, 0,
                       FacadeServiceList{"quillos"}},
        ScopeCheckCase{"LargeId", "1234567890123", std::nullopt, {"quillos"}, true, 1, FacadeServiceList{"quillos"}},
        ScopeCheckCase{"EmptyKuid", "", std::nullopt, {"quillos"}, true, 0, std::nullopt},
        ScopeCheckCase{"KuidNotANumber", "12ab", std::nullopt, {"quillos"}, true, 0, std::nullopt},
        ScopeCheckCase{"KuidBeyondSixtyFourBits", "99999999999999999999", std::nullopt, {"quillos"}, true, 0,
                       std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The delegate is looked up when the queued task runs, not when start-up queues it, so a host may
// set it right after initialize().
TEST_F(FacadeStartUpTest, DelegateSetAfterStartUpButBeforeTheQueuedTaskIsAsked) {
  enable({"quillos"});
  startAs("1001");
  const auto delegate = std::make_shared<RecordingDelegate>();
  KeloSearchKit::sharedInstance()->setOriSearchDelegate(delegate);
  drainMain();
  EXPECT_EQ(delegate->scopeEnhancements, 1);
  // The first start stored quillos for this user, so the comparison now finds no addition.
  startAs("1001");
  drainMain();
  EXPECT_EQ(delegate->scopeEnhancements, 1) << "the second start has nothing new";
}

TEST_F(FacadeStartUpTest, ADelegateTheHostDoesNotKeepIsStillAsked) {
  enable({"quillos"});
  std::weak_ptr<RecordingDelegate> watched;
  {
    // The inner scope drops the test's own strong reference before the start, leaving the kit as
    // the owner that keeps the delegate alive.
    const auto delegate = std::make_shared<RecordingDelegate>();
    watched = delegate;
    KeloSearchKit::sharedInstance()->setOriSearchDelegate(delegate);
  }
  startAs("1001");
  drainMain();
  const auto delegate = watched.lock();
  ASSERT_TRUE(delegate) << "the facade keeps the host's delegate";
  EXPECT_EQ(delegate->scopeEnhancements, 1);
}

// Pins the exact key and text in user defaults, so a change to the cipher, the digest or the form
// of the list shows here. The main queue is not drained: the list has to be written by the time
// start-up returns.
TEST_F(FacadeStartUpTest, TheStoredListIsEncipheredUnderTheDigestOfTheUserId) {
  enable({"quillos", "jabbro"});
  startAs("1001");
  // openssl enc -aes-128-cbc with the framework's key and vector; md5sum of "1001".
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("AppSupportedServicesb8c37e33defde51cf91e1e03e51657da"),
            "gJiJwVeOf7HfJPEybG5YDw==");
}

// A lone sign has no digits. Were it read as zero, the list would appear under id 0, which is
// where the test looks.
TEST_F(FacadeStartUpTest, NonNumericKuidStoresNoListUnderAnyId) {
  enable({"quillos"});
  startAs("-");
  startAs("+");
  EXPECT_FALSE(UserPrefManager::getAppSupportedServiceListForUser(0));
}

// Debug logging: raw 1 on, raw 2 off, raw 0 leaves it.

struct DebugModeCase {
  const char* name;
  // Run in this order against one kit instance; the expected flag is read after the last.
  std::vector<SearchKitBuildType> starts;
  bool printDebugLog;
};

class FacadeDebugModeTable : public FacadeStartUpTest, public ::testing::WithParamInterface<DebugModeCase> {};

// An unspecified start keeps the earlier choice: debug then unspecified leaves logging on, debug
// then release turns it off.
TEST_P(FacadeDebugModeTable, FollowsTheLastStartThatSaidSomething) {
  for (const auto mode : GetParam().starts) startAs("1001", mode);
  EXPECT_EQ(KeloSearchKit::sharedInstance()->printDebugLog(), GetParam().printDebugLog);
}

INSTANTIATE_TEST_SUITE_P(
    FacadeStartUp, FacadeDebugModeTable,
    ::testing::Values(DebugModeCase{"FreshUnspecified", {SearchKitBuildType::unspecified}, false},
                      DebugModeCase{"Debug", {SearchKitBuildType::debug}, true},
                      DebugModeCase{"DebugThenUnspecified",
                                    {SearchKitBuildType::debug, SearchKitBuildType::unspecified},
                                    true},
                      DebugModeCase{"DebugThenRelease", {SearchKitBuildType::debug, SearchKitBuildType::release},
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Observers add up per start: the two posts together reach 2 after one start and 4 after two. One
// deinitSearchKit() removes those of both starts.
TEST_F(FacadeStartUpTest, EachStartUpObservesTheLifeCycleUntilDeinit) {
  EXPECT_EQ(lifeCycleObserversCalled(), 0U);
  startAs("1001");
  EXPECT_EQ(lifeCycleObserversCalled(), 2U);
  startAs("1001");
  EXPECT_EQ(lifeCycleObserversCalled(), 4U) << "a second start observes again";
  // The app going to the background reaches the observations.
  platform::ui::Application::shared().enterBackground();
  // Brings the shared application back to the foreground before the shut-down is checked.
  platform::ui::Application::shared().enterForeground();
  KeloSearchKit::sharedInstance()->deinitSearchKit();
  EXPECT_EQ(lifeCycleObserversCalled(), 0U);
  EXPECT_TRUE(KeloSearchKit::sharedInstance()->searchKitConfig()) << "the configuration stays";
}

// Starting twice shows that registration does not pile up: the loader is found once and the
// schemes are listed once.
TEST_F(FacadeStartUpTest, StartUpRegistersTheCalloutLoaderAndTheWebViewSchemes) {
  startAs("1001");
  startAs("1001");
  const auto classes = platform::net::URLProtocol::registeredClasses();
  EXPECT_EQ(std::count_if(classes.begin(), classes.end(),
                          [](const auto& registration) {
                            return registration.type == typeid(searchkit::CalloutURLProtocol);
                          }),
            1);
  // Being registered does not mean taking this request: the loader declines a plain callout
  // address.
  EXPECT_FALSE(searchkit::CalloutURLProtocol::canInitWithRequest(
      platform::net::URLRequest("https://search.kelo.test/api/v1/callout")));
  EXPECT_EQ(platform::web::WebViewProtocolBridge::registeredSchemes(), (std::vector<std::string>{"http", "https"}));
}

TEST_F(FacadeStartUpTest, StylingSettersReachOnlyAStartedConfiguration) {
  const auto kit = KeloSearchKit::sharedInstance();
  // The system font's name, taken before any setter runs, is what the kit must report while it has
  // no font configuration.
  const auto plain = platform::ui::Font::systemFont(12).fontName();
  auto fonts = std::make_shared<searchkit::KSFontConfig>();
  fonts->regularFontName = "NunitoSans-Regular";
  auto bar = std::make_shared<searchkit::KSNavigationbarConfig>();
  const auto red = platform::ui::Color::rgba(1, 0, 0);

  // Before a start there is no configuration to write to, so these three calls must have no
  // effect, now or after the start below.
  kit->setKSKitFontConfig(fonts);
  kit->setSearchKitNavigationBar(bar);
  kit->setSearchKitTheme(red);
  EXPECT_FALSE(kit->getKSKitFontConfig());
  EXPECT_EQ(kit->getDefaultFontName(), plain);
  EXPECT_NE(kit->getSearchKitNavigationBarConfig(), bar);
  EXPECT_NE(kit->getSearchKitThemeColor().components(), red.components());

  startAs("1001");
  EXPECT_NE(kit->getSearchKitThemeColor().components(), red.components()) << "no trace of the early colour";
  kit->setKSKitFontConfig(fonts);
  kit->setSearchKitNavigationBar(bar);
  kit->setSearchKitTheme(red);
  EXPECT_EQ(kit->getDefaultFontName(), "NunitoSans-Regular");
  // Only the regular name was set; the kit fills the missing bold name from it.
  EXPECT_EQ(kit->getKSKitFontConfig()->boldFontName, "NunitoSans-Regular") << "names completed";
  EXPECT_EQ(kit->getSearchKitNavigationBarConfig(), bar);
  EXPECT_EQ(kit->getSearchKitThemeColor().components(), red.components());
  // A configuration naming no font keeps the stored one.
  kit->setKSKitFontConfig(std::make_shared<searchkit::KSFontConfig>());
  EXPECT_EQ(kit->getDefaultFontName(), "NunitoSans-Regular");
}

}  // namespace
}  // namespace searchkittest
