/*
 * Tests the preferences kept for each user in the shared defaults: their keys, the joining and
 * splitting of lists, flags, times and the edition. A key is a prefix with a digest of the user's
 * id, which keeps users 1001 and 2002 apart. Some reads have effects: a flag that was not set is
 * written back as false, and a service list that is too short starts a widget download. With no
 * server here that download fails, and the fixture waits for it to end before the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::UserPrefManager;
using searchkit::WidgetDataDownloader;
using List = std::vector<std::string>;

// Signed in as 1001, with no search server: a started download fails later and ends itself.
class UserPreferencesTest : public SearchKitFixture {
 protected:
  UserPreferencesTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    // The adapter goes into the config before the kit is initialized, so the kit starts with user
    // 1001 signed in.
    config->setAuthAdapter(std::make_shared<SignedInAdapter>("1001"));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  }
  ~UserPreferencesTest() override { waitUntilIdle(); }

  // Reads the text as it lies in the defaults, past the manager's own decoding, so a test can
  // check the stored form.
  static std::optional<std::string> stored(const std::string& prefix, std::int64_t kuid) {
    return platform::UserDefaults::standard().stringForKey(UserPrefManager::preferenceKey(prefix, kuid));
  }
  // Asks for the object and not its value, so a stored false still counts as present.
  static bool has(const std::string& prefix, std::int64_t kuid) {
    return platform::UserDefaults::standard().object(UserPrefManager::preferenceKey(prefix, kuid)).has_value();
  }
};

// Digests made with `printf -- -5 | md5sum` and `printf 1001 | md5sum`.
TEST_F(UserPreferencesTest, KeysAreThePrefixAndTheDigestOfTheDecimalId) {
  // The minus sign is part of the digested text, so -5 and 5 have different keys.
  EXPECT_EQ(UserPrefManager::preferenceKey("ServiceOrder_", -5), "ServiceOrder_47c1b025fa18ea96c33fbb6718688c0f");
  EXPECT_EQ(UserPrefManager::preferenceKey("AppSupportedServices", 1001),
            "AppSupportedServicesb8c37e33defde51cf91e1e03e51657da");
  UserPrefManager::setRemovedServiceListForUser({"a", "b"}, 1001);
  // `printf a,b | openssl enc -aes-128-cbc -K <key> -iv <iv> -base64`
  EXPECT_EQ(stored("RemovedService_", 1001), "0GhtTKojvMt9Z/M/UtKfSw==");
  // Adding or dropping a preference key changes this count, and a key added at the end changes the
  // next check too.
  EXPECT_EQ(UserPrefManager::allKeys().size(), 16U);
  EXPECT_EQ(UserPrefManager::allKeys().back(), "AppSupportedServices");
}

TEST_F(UserPreferencesTest, ListsJoinAndSplitKeepingInnerEmptyEntries) {
  struct Case {
    List written;
    List read;
  };
  // An empty list is stored as empty text and reads back as one empty entry. Inner and last empty
  // entries survive, {"a", "", "b"} being joined as a,,b, but an empty first entry is lost.
  for (const auto& c : std::vector<Case>{{{}, {""}},
                                         {{"", "a"}, {"a"}},
                                         {{"a", "", "b"}, {"a", "", "b"}},
                                         {{"a", ""}, {"a", ""}},
                                         {{"quillos", "helpa"}, {"quillos", "helpa"}}}) {
    UserPrefManager::setRemovedServiceListForUser(c.written, 1001);
    EXPECT_EQ(UserPrefManager::getRemovedServiceListForUser(1001), c.read) << ::testing::PrintToString(c.written);
  }
  // A list that was not written reads as no value, which is different from the one empty entry
  // read after writing an empty list.
  EXPECT_FALSE(UserPrefManager::getRemovedServiceListForUser(2002));
  EXPECT_FALSE(WidgetDataDownloader::IsWidgetSyncInProgress) << "the removed list never downloads";
}

TEST_F(UserPreferencesTest, AShortOrderReadWhileNoDownloadRunsStartsAForcedOne) {
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, 1001);
  // Two entries are enough for the read to leave the download alone; a single "all" is not.
  EXPECT_EQ(UserPrefManager::getOrderedServiceListForUser(1001), (List{"all", "quillos"}));
  EXPECT_FALSE(WidgetDataDownloader::IsWidgetSyncInProgress);
  // This list leaves out "all", so an order holding nothing else comes back empty below.
  EXPECT_EQ(UserPrefManager::getUserServiceList(1001), List{"quillos"});

  UserPrefManager::setOrderedServiceListForUser({"all"}, 1001);
  // The read returns the stored list at once and starts the download on the side, so the caller
  // does not wait for it.
  EXPECT_EQ(UserPrefManager::getOrderedServiceListForUser(1001), List{"all"});
  EXPECT_TRUE(WidgetDataDownloader::IsWidgetSyncInProgress);
  EXPECT_TRUE(UserPrefManager::getUserServiceList(1001).empty());
  // With no server the download fails and clears the flag itself; the test only has to let the
  // main loop run.
  ASSERT_TRUE(pumpUntil([] { return !WidgetDataDownloader::IsWidgetSyncInProgress; }));
  EXPECT_EQ(UserPrefManager::getOrderedServiceListForUser(1001), List{"all"});
  EXPECT_FALSE(WidgetDataDownloader::IsWidgetSyncInProgress) << "not again within the minute";

  // Moving the clock on by a minute lets a short read start a download again. This time it is the
  // supported list, whose single empty entry also counts as short.
  advance(std::chrono::minutes(1));
  UserPrefManager::setAppSupportedServiceListForUser({}, 1001);
  EXPECT_EQ(UserPrefManager::getAppSupportedServiceListForUser(1001), List{""});
  EXPECT_TRUE(WidgetDataDownloader::IsWidgetSyncInProgress);
  // Neither the failed download nor the one just started has changed the stored order.
  EXPECT_EQ(UserPrefManager::storedOrderedServiceListForUser(1001), List{"all"});
}

TEST_F(UserPreferencesTest, TheDefaultServiceMustBeAnOrderedOne) {
  // With nothing stored the answer is "all".
  EXPECT_EQ(UserPrefManager::getDefaultServiceForUser(1001), "all");
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "helpa"}, 1001);
  UserPrefManager::setDefaultServiceForUser("helpa", 1001);
  EXPECT_EQ(UserPrefManager::getDefaultServiceForUser(1001), "helpa");
  // Taking "helpa" out of the order is enough to make the default fall back to "all", without
  // setting the default again.
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, 1001);
  EXPECT_EQ(UserPrefManager::getDefaultServiceForUser(1001), "all");
}

TEST_F(UserPreferencesTest, FlagsAndTimesOfTwoUsersStayApart) {
  EXPECT_FALSE(UserPrefManager::isContactsDataSyncCompleted(1001));
  EXPECT_TRUE(has("IsContactsDataSyncCompleted_", 1001)) << "the false is written back";
  EXPECT_FALSE(UserPrefManager::isWidgetDataDownloadCompleted(2002));
  EXPECT_TRUE(has("IsWidgetDataDownloadCompleted_", 2002));
  // Unlike the flags above, this one is true until it is set, so turning it off for 1001 must
  // leave 2002 at true.
  EXPECT_TRUE(UserPrefManager::isPullToRefreshEnabled(1001));
  UserPrefManager::setPullToRefreshEnabled(false, 1001);
  EXPECT_FALSE(UserPrefManager::isPullToRefreshEnabled(1001));
  EXPECT_TRUE(UserPrefManager::isPullToRefreshEnabled(2002));
  UserPrefManager::setContactsDataSyncCompleted(1001);
  UserPrefManager::setLastContactsSyncTime(42, 1001);
  EXPECT_TRUE(UserPrefManager::isContactsDataSyncCompleted(1001));
  EXPECT_FALSE(UserPrefManager::isContactsDataSyncCompleted(2002));
  // A time that was not set for a user reads as 0, even though 1001 now has 42.
  EXPECT_EQ(UserPrefManager::lastContactsSyncTime(2002), 0);
}

TEST_F(UserPreferencesTest, ClearingTheSyncStatusRemovesExactlyItsFourKeys) {
  UserPrefManager::setLastWidgetDataSyncTime(5, 1001);
  // Called for its effect, the answer being dropped: reading a flag writes its false back, so
  // there is a key to clear.
  UserPrefManager::isWidgetDataSyncInProgress(1001);
  UserPrefManager::setContactsDataSyncCompleted(1001);
  // Written straight into the defaults, under the key the manager builds for this prefix.
  platform::UserDefaults::standard().set(platform::PropertyValue(true), UserPrefManager::preferenceKey("IsContactsDataSyncInProgress_", 1001));
  UserPrefManager::setWidgetDataDownloadCompleted(1001);
  UserPrefManager::setLastContactsSyncTime(7, 1001);
  UserPrefManager::setWidgetForceSync(true, 1001);
  UserPrefManager::clearDataSyncStatus(1001);
  // Seven keys were written above. These four must go and the three in the next loop must stay, so
  // the time of the last contacts sync outlives the mark that the sync was completed.
  for (const char* gone : {"LastWidgetDataSyncTime_", "IsWidgetDataSyncInProgress_", "IsContactsDataSyncCompleted_",
                           "IsContactsDataSyncInProgress_"}) {
    EXPECT_FALSE(has(gone, 1001)) << gone;
  }
  for (const char* kept : {"IsWidgetDataDownloadCompleted_", "LastContactsSyncTime_", "ShouldForceSyncWidget_"}) {
    EXPECT_TRUE(has(kept, 1001)) << kept;
  }
}

TEST_F(UserPreferencesTest, TheEditionIsReadOnlyFromItsTwoTexts) {
  EXPECT_FALSE(UserPrefManager::getVaultoEdition(1001));
  UserPrefManager::set(searchclient::VaultoEdition::team, 1001);
  EXPECT_EQ(stored("VaultoEdition_", 1001), "1");
  EXPECT_EQ(UserPrefManager::getVaultoEdition(1001), searchclient::VaultoEdition::team);
  UserPrefManager::set(searchclient::VaultoEdition::enterprise, 1001);
  EXPECT_EQ(UserPrefManager::getVaultoEdition(1001), searchclient::VaultoEdition::enterprise);
  // The stored text must match exactly: "01" is not read as the number 1, and an unknown text
  // gives no edition instead of a default one.
  for (const char* text : {"2", "01", "", "team"}) {
    platform::UserDefaults::standard().set(platform::PropertyValue(text), UserPrefManager::preferenceKey("VaultoEdition_", 1001));
    EXPECT_FALSE(UserPrefManager::getVaultoEdition(1001)) << text;
  }
}

}  // namespace
}  // namespace searchkittest
