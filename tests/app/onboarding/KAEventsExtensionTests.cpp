/*
 * Checks the catalogue of analytics events, the lookups between names and ids, and how both reach
 * the analytics engine. An event type's raw value is its row index in the catalogue, so the tests
 * walk raw values from 0 and compare eventID with the two lookups. The lookups mirror each other:
 * names give an object holding just the value, an id gives one holding just group and event. The
 * engine tests record events under a controlled clock and read them back from the event queue,
 * once pending work has settled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAnalytics.h"
#include "app/KAEventsExtension.h"
#include "app/KAnalyticsExtension.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using keyvant::KAEventsExtension;
using keyvant::KAEventType;
using Names = std::optional<std::string>;

// Casts without a range check, so tests can also form types outside the catalogue, such as -1 and
// 118.
KAEventType eventType(int raw) { return static_cast<KAEventType>(raw); }

// Joins group and event with one underscore, the same text the lookup matches on: SETTINGS and
// EDIT_PROFILE give SETTINGS_EDIT_PROFILE.
std::string keyOf(const KAEventsExtension::Row& row) { return std::string(row.group) + "_" + std::string(row.event); }

TEST(KAEventsExtensionTable, RowsHaveDistinctIdsAndKeysAndEachGroupStandsTogether) {
  const auto& rows = KAEventsExtension::catalogue();
  ASSERT_EQ(rows.size(), 118u);
  std::set<std::string_view> ids;
  std::set<std::string> keys;
  std::set<std::string_view> closedGroups;
  for (std::size_t raw = 0; raw < rows.size(); ++raw) {
    const auto& row = rows[raw];
    EXPECT_EQ(row.eventId.size(), 13u) << raw;
    EXPECT_TRUE(std::all_of(row.eventId.begin(), row.eventId.end(), [](char c) { return std::isdigit(c); })) << raw;
    // insert().second is false when the value was already in the set, so a repeated id or key is
    // reported at its second row. Both must be unique for a lookup to lead back to the row it
    // started from.
    EXPECT_TRUE(ids.insert(row.eventId).second) << raw;
    EXPECT_TRUE(keys.insert(keyOf(row)).second) << raw;
    // A group is closed when the next row has another one. With groups A, A, B, A the second row
    // passes, B closes A, and the last row fails because A is already closed.
    if (raw > 0 && rows[raw - 1].group != row.group) {
      closedGroups.insert(rows[raw - 1].group);
      EXPECT_FALSE(closedGroups.contains(row.group)) << "group split at raw " << raw;
    }
  }
}

// Goes from id to names and back to the id. The event name is not compared with the table
// directly: arriving at the same id again covers it, as the test above keeps the joined keys
// distinct.
TEST(KAEventsExtensionTable, EveryRowTranslatesToItsNamesAndBackToItsId) {
  const KAEventsExtension extension;
  for (int raw = 0; raw < keyvant::kKAEventTypeCount; ++raw) {
    const auto id = keyvant::KAnalytics::eventID(eventType(raw));
    ASSERT_TRUE(id) << raw;
    const auto names = extension.formatTypeToPrivateObjectFromEventId(id);
    ASSERT_TRUE(names) << raw;
    EXPECT_EQ(names->group, std::string(KAEventsExtension::catalogue()[raw].group)) << raw;
    EXPECT_FALSE(names->value) << raw;
    const auto forward = extension.formatTypeToPrivateObject(names->group, names->event);
    ASSERT_TRUE(forward) << raw;
    EXPECT_EQ(forward->value, id) << raw;
    EXPECT_FALSE(forward->group || forward->event) << raw;
  }
}

// With 118 rows the valid raw values run from 0 to 117. The nearest values on either side, -1 and
// 118, must give an empty optional instead of reading past the table.
TEST(KAEventsExtensionTable, TypesOutsideTheCatalogueHaveNoId) {
  const auto& rows = KAEventsExtension::catalogue();
  EXPECT_EQ(keyvant::KAnalytics::eventID(eventType(0)), std::string(rows[0].eventId));
  EXPECT_EQ(rows[0].event, "sign_in_photo_set_in_account_manager");
  EXPECT_EQ(keyvant::KAnalytics::eventID(eventType(117)), std::string(rows[117].eventId));
  EXPECT_EQ(keyOf(rows[117]), "POPULAR_PREFERRED_MODE_SCAN_QR");
  EXPECT_FALSE(keyvant::KAnalytics::eventID(eventType(118)));
  EXPECT_FALSE(keyvant::KAnalytics::eventID(eventType(-1)));
}

// The two names are joined before matching, so it does not matter where the group ends: SETTINGS
// with EDIT_PROFILE_PIC and SETTINGS_EDIT with PROFILE_PIC both become SETTINGS_EDIT_PROFILE_PIC,
// row 26. Letter case and trailing spaces count, and a missing half finds nothing even when the
// other half is spelled like a whole key.
TEST(KAEventsExtensionTable, KeysMatchOnTheJoinedTextExactly) {
  struct Case {
    Names group;
    Names event;
    // The row whose id is expected, or empty when the names must find nothing.
    std::optional<int> raw;
  };
  // Matching follows the catalogue's own spelling letter for letter: INSALLED_APP_CLICKED is row
  // 84, and INSTALLED_APP_CLICKED finds nothing, so callers have to pass the name as the table has
  // it.
  const Case cases[] = {
      {"SETTINGS", "EDIT_PROFILE", 18},
      {"SETTINGS", "EDIT_PROFILE_PIC", 26},
      {"SETTINGS_EDIT", "PROFILE_PIC", 26},
      {"rate_us", "qr_code_success", 8},
      {"rate_us", "qr_code_success_fail", 7},
      {"j_userlifecycle4a66iz8tx3", "ja_logout", 81},
      {"j_userlifecycle", "ja_logout", 95},
      {"LAUNCHER", "INSALLED_APP_CLICKED", 84},
      {"LAUNCHER", "INSTALLED_APP_CLICKED", std::nullopt},
      {"settings", "add_account", std::nullopt},
      {std::nullopt, "SETTINGS_ADD_ACCOUNT", std::nullopt},
      {"SETTINGS", std::nullopt, std::nullopt},
      {"SETTINGS", "ADD_ACCOUNT ", std::nullopt},
  };
  const KAEventsExtension extension;
  for (const auto& testCase : cases) {
    const auto answer = extension.formatTypeToPrivateObject(testCase.group, testCase.event);
    const auto label = testCase.group.value_or("(none)") + "/" + testCase.event.value_or("(none)");
    if (!testCase.raw) {
      EXPECT_FALSE(answer) << label;
      continue;
    }
    ASSERT_TRUE(answer) << label;
    EXPECT_EQ(answer->value, keyvant::KAnalytics::eventID(eventType(*testCase.raw))) << label;
  }
}

TEST(KAEventsExtensionTable, UnknownIdsHaveNoNames) {
  const KAEventsExtension extension;
  // The thirteen zeros have the length of a catalogue id, so length alone must not be enough to
  // get names.
  for (const Names& id : {Names{}, Names{""}, Names{"0000000000000"}, Names{"12345"}})
    EXPECT_FALSE(extension.formatTypeToPrivateObjectFromEventId(id)) << id.value_or("(none)");
  const auto names = extension.formatTypeToPrivateObjectFromEventId(keyvant::KAnalytics::eventID(eventType(84)));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->group, "LAUNCHER");
  EXPECT_EQ(names->event, "INSALLED_APP_CLICKED");
}

// Four threads share one extension and each walks the whole catalogue. They only add to an atomic
// counter, which is compared after the joins; the joins also keep the captured locals alive for as
// long as the threads use them.
TEST(KAEventsExtensionTable, LookupsRunOnManyThreadsAtOnce) {
  const KAEventsExtension extension;
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int raw = 0; raw < keyvant::kKAEventTypeCount; ++raw) {
        const auto id = keyvant::KAnalytics::eventID(eventType(raw));
        const auto names = extension.formatTypeToPrivateObjectFromEventId(id);
        const auto forward = names ? extension.formatTypeToPrivateObject(names->group, names->event) : std::nullopt;
        if (!forward || forward->value != id) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

class KAEventsExtensionEngineTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Settles first, so that events still being processed are in the queue before it is read. The
  // static cast relies on the kKAEvents queue holding nothing but KAEvent records.
  static std::vector<std::shared_ptr<kanalytics::KAEvent>> events() {
    settle();
    std::vector<std::shared_ptr<kanalytics::KAEvent>> events;
    for (const auto& record : queue()->queue(kanalytics::kKAEvents))
      events.push_back(std::static_pointer_cast<kanalytics::KAEvent>(record));
    return events;
  }
};

// Six calls leave two records. The types 118 and -1 have no id, so tracking or ending them records
// nothing, and the start and end of the dark mode event make one record, whose end time is the
// 4000 the clock was set to in between.
TEST_F(KAEventsExtensionEngineTest, TracksAndTimedEventsReachTheEngineByTheirId) {
  keyvant::KAnalytics::trackEvent(KAEventType::SETTINGS_EDIT_PROFILE);
  keyvant::KAnalytics::trackEvent(eventType(118));
  keyvant::KAnalytics::trackEvent(eventType(-1));
  keyvant::KAnalytics::startTimedEvent(KAEventType::THEMES_DARK_MODE, std::nullopt);
  clock->setMilliseconds(4000);
  keyvant::KAnalytics::endTimedEvent(KAEventType::THEMES_DARK_MODE);
  keyvant::KAnalytics::endTimedEvent(eventType(118));
  const auto recorded = events();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0]->eventId(), keyvant::KAnalytics::eventID(KAEventType::SETTINGS_EDIT_PROFILE));
  EXPECT_FALSE(recorded[0]->customProperties());
  EXPECT_FALSE(recorded[0]->isTimedEvent());
  EXPECT_EQ(recorded[0]->endTime(), 0);
  EXPECT_EQ(recorded[1]->eventId(), keyvant::KAnalytics::eventID(KAEventType::THEMES_DARK_MODE));
  EXPECT_EQ(recorded[1]->endTime(), 4000);
}

TEST_F(KAEventsExtensionEngineTest, TheSdkStartUpRegistersTheCatalogueFirst) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // start-up reads it.
  std::ofstream(sdk.appBundle / "KAnalytics-Config.plist")
      << "<plist><dict><key>KA_API_KEY</key><string>from-configuration</string></dict></plist>";
  // What the SDK had taken from its configuration when the app's hook ran.
  std::optional<std::string> keyAtHook;
  // This hook stands in for the app's, so it has to register the catalogue itself after noting the
  // token; without that call the later checks would find no extension.
  kanalytics::KAnalytics::setCustomEventsProtocolHook([&keyAtHook] {
    keyAtHook = kanalytics::KAEngine::getInstance().apiToken();
    keyvant::KAnalytics::setCustomEventsProtocol();
  });
  kanalytics::KAnalytics::initializeWithVerbose(false);
  // The hook holds a reference to the local keyAtHook, so it is removed before that variable goes
  // out of scope.
  kanalytics::KAnalytics::setCustomEventsProtocolHook(nullptr);
  // A value here proves that the hook ran at all; only then does the next comparison say something
  // about when it ran.
  ASSERT_TRUE(keyAtHook);
  EXPECT_NE(keyAtHook, "from-configuration") << "the hook ran after the configuration was read";
  EXPECT_EQ(kanalytics::KAEngine::getInstance().apiToken(), "from-configuration");
  const auto registered = kanalytics::KABundle::getInstance().eventsProtocolClass();
  ASSERT_TRUE(std::dynamic_pointer_cast<const KAEventsExtension>(registered));
  // A named event is now recorded under the catalogue's id.
  kanalytics::KAEngine::getInstance().trackEvent("EDIT_PROFILE", "SETTINGS");
  // The engine call above takes the event first and the group second, the reverse of the
  // extension's lookup.
  const auto recorded = events();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]->eventId(), keyvant::KAnalytics::eventID(KAEventType::SETTINGS_EDIT_PROFILE));
}

}  // namespace
