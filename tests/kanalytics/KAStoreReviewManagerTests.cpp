/*
 * Checks when the store-review manager asks for a review, using rule books served by a local
 * analytics server. A test loads a rule book, produces hits through events, screens or sessions,
 * lets the delayed check run and then reads how many reviews the store was asked for and what the
 * key chain holds. The counters, the attempt count and the date of the last prompt live in that
 * key chain, so tests also write them directly to start from a given state. Since hits do not
 * prompt by themselves, check() has to follow them before a prompt can be expected.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KASession.h"
#include "KAnalytics/common/KAStoreReviewManager.h"
#include "KAnalytics/common/UIViewControllerTrackable.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/storereview/StoreReviewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "tests/support/WindowKeeper.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAKeyChainWrapper;
using kanalytics::KAStoreReviewManager;
using platform::storereview::StoreReviewController;

// A day in milliseconds, the clock's unit: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86'400'000;

// Both arguments are raw JSON without the enclosing brackets: `criteria` is a list of objects and
// `limits` the members standing beside it in "data".
std::string ruleBook(const std::string& criteria, const std::string& limits = R"("impressions": 3)") {
  return R"({"status": 2000, "iscriteriaavailable": true, "data": {)" + limits + R"(, "criteria": [)" + criteria +
         "]}}";
}

// The id is 2^32 + 1, so one cut down to 32 bits would read as 1. Two hits of "open" are needed.
constexpr const char* kOpenTwice =
    R"({"criteriaid": 4294967297, "eventconf": [{"events": [{"name": "open"}], "hitcount": 2}]})";

class StoreReviewTest : public AnalyticsServerFixture {
 protected:
  StoreReviewTest() {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the bundle is opened on it.
    std::ofstream(sdk.appBundle / "Info.plist")
        << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
           "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
           "<key>CFBundleShortVersionString</key><string>2.1</string></dict></plist>";
    platform::Bundle::setMain(platform::Bundle(sdk.appBundle));
    StoreReviewController::reset();
    registerDevice();
  }
  // Pending work is finished first; otherwise a late check could run against a manager that has
  // already been reset.
  ~StoreReviewTest() override {
    waitUntilIdle();
    StoreReviewController::reset();
    KAStoreReviewManager::getInstance().reset();
    platform::ui::Application::shared().reset();
  }

  KAStoreReviewManager& manager() { return KAStoreReviewManager::getInstance(); }

  // Serves the rule book and turns the feature on, which asks for it. The earlier request count is
  // kept so that a second load in the same test waits for its own request, and the idle wait lets
  // the answer be taken in.
  void load(const std::string& answer) {
    server().setRuleBook(answer);
    const auto asked = requestsTo("rateus/getorcriteria");
    manager().enableRateUsAndReview(true);
    pumpUntil([&] { return requestsTo("rateus/getorcriteria") > asked; });
    waitUntilIdle();
  }
  // Lets the delayed check run and whatever it hands to the main queue.
  void check() {
    // The check runs some time after a hit, so the test clock is moved on for it to fall due.
    advance(std::chrono::seconds(3));
    waitUntilIdle();
  }
  static std::string text(const std::string& key) { return kanalytics::KABundle::getInstance().localizedString(key); }
  // A missing counter reads as -1, which keeps "not written" apart from a stored 0.
  static std::int64_t counter(const std::string& key) { return KAKeyChainWrapper::numberForKey(key).value_or(-1); }
  // Writes the date of the last prompt as the manager does, with its format and a fixed locale,
  // counted back from the test clock.
  void promptedDaysAgo(std::int64_t days) {
    const platform::DateFormatter formatter(KAStoreReviewManager::kDateFormat, "en_US_POSIX");
    KAKeyChainWrapper::setString(formatter.string(clock->nowMilliseconds() - days * kDay),
                                 KAStoreReviewManager::kAutoPromptedDate);
  }
  std::shared_ptr<platform::ui::ViewController> showRoot() {
    auto window = std::make_shared<platform::ui::Window>();
    auto root = std::make_shared<platform::ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The member keeps the window alive after this call returns; a further call replaces it.
    window_ = window;
    return root;
  }

 private:
  std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(StoreReviewTest, MetCriterionRequestsReviewAndMarksItShown) {
  load(ruleBook(kOpenTwice));
  EXPECT_EQ(counter(KAStoreReviewManager::kImpressionLimit), 3);
  // "Open" and "open" share the counter ending in "_open". The first makes one hit, which is short
  // of two, and the second meets the criterion.
  kanalytics::KAEngine::getInstance().trackEvent("Open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
  kanalytics::KAEngine::getInstance().trackEvent("open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 1u);
  // The prompt uses up the hits, so the event counter is back at 0 while the attempt count goes to
  // 1.
  EXPECT_EQ(counter("kKA_eventHit_j_default_open"), 0);
  EXPECT_EQ(counter(KAStoreReviewManager::kAutoReviewAttempt), 1);
  EXPECT_TRUE(manager().ratedThisVersion());
  EXPECT_TRUE(manager().getFirstRatingShownDate());
  const platform::DateFormatter formatter(KAStoreReviewManager::kDateFormat, "en_US_POSIX");
  EXPECT_EQ(KAKeyChainWrapper::stringForKey(KAStoreReviewManager::kAutoPromptedDate),
            formatter.string(clock->nowMilliseconds()));

  // Rated in this version: further hits bring nothing.
  kanalytics::KAEngine::getInstance().trackEvent("open");
  kanalytics::KAEngine::getInstance().trackEvent("open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 1u);
}

// The store's review sheet shows over whatever the window shows: asked while the window's root keeps
// the window (a lock), the request waits until the root lets go, and the prompt counts as given.
TEST_F(StoreReviewTest, AReviewAskedWhileTheRootKeepsTheWindowWaitsUntilItLetsGo) {
  const auto window = std::make_shared<platform::ui::Window>();
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(lock);
  // The keeper is the root before any hit is made, so the request is bound to be held back.
  window->makeKeyAndVisible();
  load(ruleBook(kOpenTwice));
  kanalytics::KAEngine::getInstance().trackEvent("open");
  kanalytics::KAEngine::getInstance().trackEvent("open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
  // The version counts as rated although the store has not been asked yet, so the waiting request
  // is not joined by another.
  EXPECT_TRUE(manager().ratedThisVersion());

  // Letting go is not enough by itself here: showWaiting() then brings out what the window had
  // held back.
  lock->keeping = false;
  window->showWaiting();
  EXPECT_EQ(StoreReviewController::requestCount(), 1u);
}

// Two classes whose names differ just in case, to show that both visits go to the one counter
// "kKA_screenHit_home".
class Home : public platform::ui::ViewController {};
class HOME : public platform::ui::ViewController {};

// Host screens as they appear, through the SDK's hooks; the review rules count each visit whether
// or not the user lets the SDK collect, which decides only the screen records.
struct ScreenVisitCase {
  const char* name;
  bool collecting;
  // How many entries the queue of screen records holds after the two visits.
  std::size_t records;
};

// googletest finds this function by its name and uses it to print the parameter, which it would
// otherwise show as raw bytes.
void PrintTo(const ScreenVisitCase& each, std::ostream* out) { *out << each.name; }

class ScreenVisitTest : public StoreReviewTest, public ::testing::WithParamInterface<ScreenVisitCase> {
 protected:
  // The hooks go in before a test shows its first screen, as that appearance already has to be
  // counted.
  ScreenVisitTest() { kanalytics::UIViewControllerTrackable::load(); }

  template <class Screen>
  void showOnTop() {
    auto window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(std::make_shared<Screen>());
    window->makeKeyAndVisible();
    // Earlier windows are kept as well, so showing the next screen does not destroy the last one.
    windows_.push_back(window);
    drainMain();
  }

 private:
  std::vector<std::shared_ptr<platform::ui::Window>> windows_;
};

TEST_P(ScreenVisitTest, ScreensCountWhateverTheConsentAndLaterDuplicateConditionWins) {
  // Both conditions name the same screen. If the first one held, one visit would prompt; as the
  // later one wins, the first visit brings nothing and the second one the review.
  load(ruleBook(R"({"criteriaid": 1, "screenconf": [{"hitcount": 1, "screens": [{"name": "Home"}]},
                                                      {"hitcount": 2, "screens": [{"name": "Home"}]}]})"));
  kanalytics::KAEngine::getInstance().enableTracking(GetParam().collecting);
  showOnTop<Home>();
  check();
  EXPECT_EQ(counter("kKA_screenHit_home"), 1);
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
  showOnTop<HOME>();
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 1u);
  // With collection off the visits have still met the rule, but no screen record was queued.
  EXPECT_EQ(queue()->queue(kanalytics::kKAScreens).size(), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Consent, ScreenVisitTest,
                         ::testing::Values(ScreenVisitCase{"CollectionOff", false, 0},
                                           ScreenVisitCase{"CollectionOn", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen that shows what it holds (the store sheet's item) counts under its class alone, so that
// one rule names it and no item makes a counter of its own.
TEST_F(StoreReviewTest, AScreenCountsByItsClassWhateverItShows) {
  kanalytics::UIViewControllerTrackable::load();
  load(ruleBook(R"({"criteriaid": 1, "screenconf": [{"hitcount": 2, "screens": [{"name": "StoreProductViewController"}]}]})"));
  std::vector<std::shared_ptr<platform::ui::Window>> windows;
  // Two different items, so a name that carried the item would give two counters of 1 instead of
  // one counter of 2.
  for (const char* item : {"1348", "2040"}) {
    auto sheet = std::make_shared<platform::ui::StoreProductViewController>();
    sheet->loadProduct({{platform::ui::StoreProductViewController::kParameterITunesItemIdentifier, item}});
    windows.push_back(std::make_shared<platform::ui::Window>());
    windows.back()->setRootViewController(sheet);
    windows.back()->makeKeyAndVisible();
    drainMain();
  }
  EXPECT_EQ(counter("kKA_screenHit_storeproductviewcontroller"), 2);
  // -1 shows that no counter was ever written under a name with the item.
  EXPECT_EQ(counter("kKA_screenHit_storeproductviewcontroller item 1348"), -1);
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 1u);
}

TEST_F(StoreReviewTest, SessionsLongerThanMinCountOncePerCriterion) {
  load(ruleBook(R"({"criteriaid": 1, "session": {"hitcount": 9, "sessionduration": {"min": 30, "max": 40}}},
                   {"criteriaid": 2, "session": {"hitcount": 9, "sessionduration": {"min": 10, "max": 20}}})"));
  // 30 seconds are not longer than the first criterion's minimum of 30 but are longer than the
  // second's 10, so one hit is added. The second's maximum of 20 does not prevent it.
  manager().incrementSessionHitCount(30);
  EXPECT_EQ(counter(KAStoreReviewManager::kSessionHit), 1);
  // 31 seconds exceed both minimums, so this one session adds two hits and the counter goes from 1
  // to 3.
  manager().incrementSessionHitCount(31);
  EXPECT_EQ(counter(KAStoreReviewManager::kSessionHit), 3);
}

TEST_F(StoreReviewTest, CountingFromManyThreadsLosesNoHit) {
  load(ruleBook(kOpenTwice));
  // Prompting is switched off so that the test is about the counting alone.
  manager().disableAutoPromptOnFulfillingCriteria(true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 25; ++i) manager().incrementScreenHitCount("busy");
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads with 25 hits each make 100; an unguarded read and write of the counter could lose
  // some of them.
  EXPECT_EQ(counter("kKA_screenHit_busy"), 100);
  // Lets the checks set off by the hits run out before the fixture is torn down.
  check();
}

// `attempts` and `daysAgo` are the state before the hit; `prompts` and `attemptsAfter` are what
// the check has to leave behind.
struct AttemptCase {
  const char* name;
  std::int64_t attempts;
  std::int64_t daysAgo;
  std::size_t prompts;
  std::int64_t attemptsAfter;
};

class StoreReviewAttemptTest : public StoreReviewTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(StoreReviewAttemptTest, FollowsTheCycle) {
  load(ruleBook(kOpenTwice, R"("impressions": 4, "SecondPromptDays": 30, "ThirdPromptDays": 60)"));
  KAKeyChainWrapper::setNumber(GetParam().attempts, KAStoreReviewManager::kAutoReviewAttempt);
  promptedDaysAgo(GetParam().daysAgo);
  // One hit is stored beforehand, so the single event below reaches the two needed. The criterion
  // is thus met in each row, and the attempts and days decide.
  KAKeyChainWrapper::setNumber(1, "kKA_eventHit_j_default_open");
  kanalytics::KAEngine::getInstance().trackEvent("open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), GetParam().prompts);
  EXPECT_EQ(counter(KAStoreReviewManager::kAutoReviewAttempt), GetParam().attemptsAfter);
}

// The limits are inclusive: with 30 days for the second prompt, day 29 brings nothing and day 30
// prompts. After the third attempt, more than 365 days end the cycle, which sets the count back to
// 0 without prompting in the same check.
INSTANTIATE_TEST_SUITE_P(Days, StoreReviewAttemptTest,
                         ::testing::Values(AttemptCase{"secondOnDay29", 1, 29, 0, 1},
                                           AttemptCase{"secondOnDay30", 1, 30, 1, 2},
                                           AttemptCase{"thirdOnDay59", 2, 59, 0, 2},
                                           AttemptCase{"thirdOnDay60", 2, 60, 1, 3},
                                           AttemptCase{"newCycleAfter366Days", 3, 366, 0, 0},
                                           AttemptCase{"noNewCycleOnDay365", 3, 365, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers the manager cannot use leave the earlier rule book in place; the JSON nulls read as 0.
struct RuleBookCase {
  const char* name;
  std::string answer;
  // The fixture starts without a stored limit, so -1 means that the answer was not taken and 0
  // that it was taken with no usable number.
  std::int64_t limitAfter;  // -1: not written
};

class StoreReviewRuleBookTest : public StoreReviewTest, public ::testing::WithParamInterface<RuleBookCase> {};

TEST_P(StoreReviewRuleBookTest, IsReadOrIgnored) {
  load(GetParam().answer);
  EXPECT_EQ(counter(KAStoreReviewManager::kImpressionLimit), GetParam().limitAfter);
}

// A whole number written as 2.0 is read as 2. 1.3e26 lies far beyond a 64-bit integer, whose
// largest value is about 9.2e18, and reads as 0 just like null does; the rest of such a rule book
// is still taken.
INSTANTIATE_TEST_SUITE_P(
    Answers, StoreReviewRuleBookTest,
    ::testing::Values(
        RuleBookCase{"noData", R"({"status": 2000, "iscriteriaavailable": true})", -1},
        RuleBookCase{"noCriteria",
                     R"({"status": 2000, "iscriteriaavailable": true, "data": {"impressions": 2}})", -1},
        RuleBookCase{"notAvailable", R"({"status": 2000, "iscriteriaavailable": false, "data": {}})", -1},
        RuleBookCase{"emptyCriteria", ruleBook(""), -1},
        RuleBookCase{"badCriterion", ruleBook(R"({"criteriaid": 1, "weight": 3})"), -1},
        RuleBookCase{
            "nullLimits",
            ruleBook(kOpenTwice, R"("impressions": null, "SecondPromptDays": null, "ThirdPromptDays": null)"),
            0},
        RuleBookCase{"wholeNumberLimit", ruleBook(kOpenTwice, R"("impressions": 2.0)"), 2},
        RuleBookCase{"limitBeyondTheIntegers", ruleBook(kOpenTwice, R"("impressions": 1.3e26)"), 0},
        RuleBookCase{"limitBelowTheIntegers", ruleBook(kOpenTwice, R"("impressions": -1.3e26)"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreReviewTest, ARuleBookNestedBeyondTheBoundIsNotTaken) {
  // 8000 arrays inside one another, placed in a member the rules have no use for. The remaining
  // content is a rule book the other tests accept, so the nesting alone is the reason for turning
  // it down.
  const auto deep = std::string(8000, '[') + std::string(8000, ']');
  kelo.analytics().handle("POST", "/api/kanalytic/v3/rateus/getorcriteria",
                          [deep](const localkelo::RecordedRequest&) {
                            localkelo::Response response;
                            response.body = ruleBook(kOpenTwice, R"("impressions": 3, "more": )" + deep);
                            return response;
                          });
  manager().enableRateUsAndReview(true);
  pumpUntil([&] { return requestsTo("rateus/getorcriteria") == 1; });
  waitUntilIdle();
  EXPECT_EQ(counter(KAStoreReviewManager::kImpressionLimit), -1);
  // Two hits would meet the criterion, so the missing prompt shows that the rules were not taken
  // in part either.
  kanalytics::KAEngine::getInstance().trackEvent("open");
  kanalytics::KAEngine::getInstance().trackEvent("open");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
}

TEST_F(StoreReviewTest, NullImpressionLimitStopsCountingAndSessionWithoutDurationIsNeverMet) {
  // A null limit reads as 0, and with that limit the hit is not even counted: the counter stays
  // unwritten.
  load(ruleBook(R"({"criteriaid": 1, "session": {"hitcount": 1}})", R"("impressions": null)"));
  manager().incrementScreenHitCount("home");
  EXPECT_EQ(counter("kKA_screenHit_home"), -1);
  // This load brings the usual limit of 3, so hits count again. The screen condition is met by one
  // visit, which leaves the session condition without a duration as the thing that blocks the
  // criterion.
  load(ruleBook(R"({"criteriaid": 1, "session": {"hitcount": 1}, "screenconf": [{"hitcount": 1, "screens": [{"name": "home"}]}]})"));
  // Five stored session hits are well over the one needed, so the number of hits cannot be the
  // reason that no prompt comes.
  KAKeyChainWrapper::setNumber(5, KAStoreReviewManager::kSessionHit);
  manager().incrementSessionHitCount(1000);
  manager().incrementScreenHitCount("home");
  check();
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
}

TEST_F(StoreReviewTest, StatisticsCarryTheWholeCriterionIdAndTheSourceRules) {
  load(ruleBook(kOpenTwice));
  manager().showPromptOnFulfillingCriteria();
  check();  // evaluates, meets nothing, but reads the id
  // The custom prompt is an alert and needs a screen to be presented on.
  showRoot();
  manager().showCustomReviewPrompt();
  waitUntilIdle();
  platform::ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tapAlertAction(text("kanalytics.rateus.action.later")).succeeded());
  pumpUntil([&] { return server().rateUsActions().size() == 1; });
  // "Later" is reported as action -1. The criterion id arrives in full as 4294967297, where 32
  // bits would have left 1.
  EXPECT_NE(server().rateUsActions()[0].find("criteriaid=4294967297&action=-1&source=1&impression=0"),
            std::string::npos)
      << server().rateUsActions()[0];
  EXPECT_TRUE(manager().ratedThisVersion());
}

TEST_F(StoreReviewTest, StaticPromptReportsItselfAndOpensTheReviewPage) {
  // The review parameter has to fit the address: it follows "?" when there is no query yet and "&"
  // when there is one.
  for (const auto& [trackViewUrl, link] :
       std::vector<std::pair<std::string, std::string>>{
           {"https://apps.kelo.test/app/pad", "https://apps.kelo.test/app/pad?action=write-review"},
           {"https://apps.kelo.test/app?id=7", "https://apps.kelo.test/app?id=7&action=write-review"}}) {
    server().setTrackViewUrl(trackViewUrl);
    // The server keeps the reports of both rounds, so the earlier count marks where this round's
    // begin.
    const auto actions = server().rateUsActions().size();
    showRoot();
    // The scheme is installed before the button is tapped, as the tap makes the application open
    // an https address.
    platform::ui::Application::shared().installURLScheme("https");
    manager().staticStoreReviewPrompt();
    waitUntilIdle();
    platform::ui::ScreenDriver driver;
    ASSERT_TRUE(driver.tapAlertAction(text("kanalytics.rateus.action.rateinappstore")).succeeded());
    pumpUntil([&] { return !platform::ui::Application::shared().openedURLs().empty(); });
    EXPECT_EQ(platform::ui::Application::shared().openedURLs().back().absoluteString(), link);
    // A round sends two reports; the one at index `actions` is the first of them.
    pumpUntil([&] { return server().rateUsActions().size() == actions + 2; });
    EXPECT_NE(server().rateUsActions()[actions].find("action=1&source=2&impression=-1"), std::string::npos);
    // Clears the opened addresses too; otherwise the next round's wait would end at once on the
    // old one.
    platform::ui::Application::shared().reset();
  }
}

}  // namespace
}  // namespace kanalyticstest
