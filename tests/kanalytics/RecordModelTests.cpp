/*
 * Checks the values that fresh events, screens, sessions, non-fatal errors and payloads start
 * with, the JSON they give, and what is left of them after an archive. A shared helper turns a
 * record into archive bytes and back, so that a test can compare the restored object with its
 * source. Times come from the fixture's clock, so a test sets it before it creates or closes a
 * record whose time it compares.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAPayloadObject.h"
#include "KAnalytics/common/KARecordArchive.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/KASession.h"
#include "platform/foundation/KeyedArchive.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KAEvent;
using kanalytics::KANonFatalErrorObject;
using kanalytics::KAPayloadObject;
using kanalytics::KARecordArchive;
using kanalytics::KAScreenObject;
using kanalytics::KASession;
using platform::PropertyValue;

class RecordModelTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Through the bytes of an archive file, as a restore reads it.
  template <typename Record>
  static std::shared_ptr<Record> roundTrip(const Record& record) {
    // The record first becomes a property value, then bytes. Comparing after the encode step alone
    // would miss a value that the byte format cannot carry.
    const auto data = platform::KeyedArchiver::archivedData(KARecordArchive::encode(record));
    const auto value = platform::KeyedUnarchiver::unarchive(*data);
    // Decoding picks the class from the archived value, so the cast gives null when a record comes
    // back as another class than it went in.
    return std::dynamic_pointer_cast<Record>(KARecordArchive::decode(*value));
  }
};

TEST_F(RecordModelTest, NewRecordsCarryTheCurrentUserAndStartNowOpen) {
  // Clock and identity are set before the event exists because its constructor takes the start
  // time, and the user values are expected to be those current at that moment.
  clock->setMilliseconds(1700000000123);
  kanalytics::KAPIIManager::getInstance().setMam("u-17");
  kanalytics::KAPIIManager::getInstance().setKauid(9001);
  const KAEvent event("open", "j_default", std::nullopt, std::nullopt);
  EXPECT_EQ(event.userID(), "u-17");
  EXPECT_EQ(event.kauid(), 9001);
  EXPECT_EQ(event.startTime(), 1700000000123);
  // An end time of 0 marks a record that is still open.
  EXPECT_EQ(event.endTime(), 0);
  EXPECT_FALSE(event.isSyncing());
  EXPECT_EQ(event.screenName(), "ScreenName Not Found");
}

// Five keys are always expected. An event id and custom properties add one key each, and only when
// they hold a value, which gives six or seven.
TEST_F(RecordModelTest, EventJsonHasFiveSixOrSevenKeys) {
  struct Case {
    std::optional<std::string> eventId;
    std::optional<PropertyValue> properties;
    nlohmann::json expected;
  };
  clock->setMilliseconds(5000);
  const nlohmann::json base = {{"starttime", 5000},
                               {"endtime", 0},
                               {"eventgroup", "g"},
                               {"event", "n"},
                               {"screenname", "ScreenName Not Found"}};
  // Works on a copy of the base, so each row adds its keys to the same five and no row sees
  // another's.
  auto with = [&](nlohmann::json extra) {
    auto json = base;
    json.update(extra);
    return json;
  };
  // The last row separates empty from absent: an empty dictionary still writes "customprop" as {},
  // while nullopt leaves the key out. It needs an explicit json::object(), since bare braces would
  // give null.
  const Case cases[] = {
      {std::nullopt, std::nullopt, base},
      {"69", std::nullopt, with({{"eventid", "69"}})},
      {"69", PropertyValue::Dictionary{{"k", "v"}}, with({{"eventid", "69"}, {"customprop", {{"k", "v"}}}})},
      {std::nullopt, PropertyValue::Dictionary{}, with({{"customprop", nlohmann::json::object()}})},
  };
  for (const auto& testCase : cases) {
    const KAEvent event("n", "g", testCase.eventId, testCase.properties);
    EXPECT_EQ(event.jsonify(), testCase.expected);
  }
  EXPECT_EQ(KAEvent().jsonify()["event"], "N/A");
}

TEST_F(RecordModelTest, EventSurvivesTheArchive) {
  // The end time and the timed flag are moved off their initial values, so a field lost in the
  // archive shows up as a difference.
  KAEvent event("n", "g", "70", PropertyValue::Dictionary{{"count", 3}});
  event.setEndTime(9);
  event.setIsTimedEvent(true);
  const auto restored = roundTrip(event);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->jsonify(), event.jsonify());
  // Asked for separately because the JSON has no key for the timed flag, so equal JSON would not
  // reveal its loss.
  EXPECT_TRUE(restored->isTimedEvent());
  EXPECT_EQ(restored->eventId(), "70");
}

TEST_F(RecordModelTest, ScreenKeepsNameAndTimesButNotItsClosingTexts) {
  // The screen starts at 100 and is closed at 250. Both numbers survive the archive, but the text
  // "250" for the end time exists only on the object that was closed.
  clock->setMilliseconds(100);
  KAScreenObject screen("Home");
  clock->setMilliseconds(250);
  screen.k_setEndTime();
  EXPECT_EQ(screen.endTimeString(), "250");
  const auto restored = roundTrip(screen);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->jsonify(),
            (nlohmann::json{{"screenname", "Home"}, {"starttime", 100}, {"endtime", 250}}));
  EXPECT_FALSE(restored->endTimeString());
  EXPECT_FALSE(restored->orientation_out());
  // A screen without a name still writes its key, with this marker as the value.
  EXPECT_EQ(KAScreenObject(std::nullopt).jsonify()["screenname"], "##Error##");
}

TEST_F(RecordModelTest, SessionIsCurrentUntilEnded) {
  KASession session(1000, false);
  EXPECT_EQ(session.internetStatus(), "1");
  EXPECT_TRUE(session.isCurrentSession());
  EXPECT_EQ(session.type(), "1");
  EXPECT_EQ(session.jsonify()["endtime"], 0);
  // Ending the session is what turns its type from "1" to "0" and stops it being current. Until
  // then the JSON gives 0 as its end time.
  session.session_setEndTime(2999);
  EXPECT_EQ(session.type(), "0");
  EXPECT_FALSE(session.isCurrentSession());
  const auto json = session.jsonify();
  // Here just the presence of the keys counts. The streamed key names the one that is missing when
  // the check fails.
  for (const char* key : {"starttime", "endtime", "wifistatus", "batterystatus_in", "batterystatus_out",
                          "orientation", "edge"}) {
    EXPECT_TRUE(json.contains(key)) << key;
  }
  const auto restored = roundTrip(session);
  EXPECT_EQ(restored->type(), "0");
  EXPECT_EQ(restored->endTime(), 2999);
}

TEST_F(RecordModelTest, ErrorRecordsFallBackAndKeepTheirTypeThroughTheArchive) {
  // The exception brings no user info and no code, so the JSON falls back to {"info": "N/A"} and
  // 0. The error below has a code, 7, but no reason, and there the reason falls back instead.
  const auto fromException = KANonFatalErrorObject::initWithException({"Range", "too far", std::nullopt});
  EXPECT_EQ(fromException->jsonify()["code"], 0);
  EXPECT_EQ(fromException->jsonify()["type"], "exception");
  EXPECT_EQ(fromException->jsonify()["userInfo"], (nlohmann::json{{"info", "N/A"}}));

  const auto fromError = KANonFatalErrorObject::initWithError(platform::Error("net", 7));
  EXPECT_EQ(fromError->jsonify()["reason"], "N/A");
  EXPECT_EQ(fromError->jsonify()["code"], 7);
  // The restored record must still know that it came from an error, since both kinds share one
  // class and differ in this text.
  EXPECT_EQ(roundTrip(*fromError)->jsonify()["type"], "error");
}

TEST_F(RecordModelTest, PayloadRestoresItsRecordsAndSkipsUnknownClasses) {
  KAPayloadObject payload({std::make_shared<KAEvent>("a", "g", std::nullopt, std::nullopt),
                           std::make_shared<KAScreenObject>("S")},
                          PropertyValue::Dictionary{{"model", "phone"}}, 1338);
  // The encoded payload is taken apart into copies, so the lengthened list has to be put back
  // under its key before decoding.
  auto encoded = payload.encodeWithCoder();
  auto dictionary = *encoded.dictionaryValue();
  auto records = *dictionary["payload"].arrayValue();
  // A third entry names a class that the archive does not know. Restoring drops that entry alone:
  // two records remain, in their order, with the screen still at index 1.
  records.push_back(PropertyValue::Dictionary{{KARecordArchive::kClassKey, "KAUnknown"}});
  dictionary["payload"] = records;
  const auto restored = KAPayloadObject::initWithCoder(dictionary);
  ASSERT_TRUE(restored);
  ASSERT_EQ(restored->payloadObjectsArray().size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<KAScreenObject>(restored->payloadObjectsArray()[1]));
  EXPECT_EQ(restored->deviceInfo(), (PropertyValue::Dictionary{{"model", "phone"}}));
  EXPECT_EQ(restored->type(), 0);
  // A payload is read from a dictionary; an array in its place gives no payload.
  EXPECT_FALSE(KAPayloadObject::initWithCoder(PropertyValue::Array{}));
}

}  // namespace
