/*
 * Runs one test body over a table of JSON push payloads to check what PushNotification::make takes
 * from each. A PayloadCase pairs the raw payload with the title, body, badge and category it
 * should give. The cases go from complete alerts through missing members to members of the wrong
 * type, which must come out as empty text or no badge instead of an error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "deviceshell/PushNotification.h"
#include "tests/support/PlatformFixture.h"

using deviceshell::PushNotification;

namespace {

struct PayloadCase {
  const char* name;
  const char* payload;
  std::string title;
  std::string body;
  // An empty optional means no badge at all, which differs from 0: ZeroBadgeClears expects a badge
  // that is present and 0.
  std::optional<int> badge;
  std::string category;
};

// GoogleTest finds this operator through the argument's namespace and prints a failing case by its
// name instead of its raw bytes.
std::ostream& operator<<(std::ostream& stream, const PayloadCase& each) { return stream << each.name; }

class ShellPushNotification : public testsupport::PlatformFixture,
                              public testing::WithParamInterface<PayloadCase> {};

TEST_P(ShellPushNotification, ShowsWhatThePayloadAsksForAndCarriesItAll) {
  const auto payload = nlohmann::json::parse(GetParam().payload);

  const auto notification = PushNotification::make(payload, "push-7");

  const auto& content = notification.request.content;
  EXPECT_EQ(notification.request.identifier, "push-7");
  EXPECT_EQ(content.title, GetParam().title);
  EXPECT_EQ(content.body, GetParam().body);
  EXPECT_EQ(content.badge, GetParam().badge);
  EXPECT_EQ(content.categoryIdentifier, GetParam().category);
  // The payload must arrive whole, with members beside "aps" such as "rfid", and with the mistyped
  // ones the fields above leave out.
  EXPECT_EQ(content.userInfo, payload);
  EXPECT_EQ(notification.dateMilliseconds, clock->nowMilliseconds());
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// or underscores. BadgeBeyondAnInt uses 4294967296, which is 2 to the 32nd: cut to 32 bits it
// would be 0 and pass for a real badge.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ShellPushNotification,
    testing::Values(
        PayloadCase{"AlertWithTitleAndBody",
                    R"({"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "badge": 3,
                        "category": "SIGNIN_PUSH"}, "rfid": "tokenid=t1"})",
                    "Sign-in attempt", "Chrome on Mac", 3, "SIGNIN_PUSH"},
        PayloadCase{"TextAlertIsTheBody", R"({"aps": {"alert": "Hello"}})", "", "Hello", std::nullopt, ""},
        PayloadCase{"SilentPush", R"({"aps": {"content-available": 1}, "kuid": "42"})", "", "", std::nullopt,
                    ""},
        PayloadCase{"NoAps", R"({"rfid": "a=1"})", "", "", std::nullopt, ""},
        PayloadCase{"MistypedMembersAreLeftOut",
                    R"({"aps": {"alert": {"title": 5, "body": ["b"]}, "badge": "2", "category": 1}})", "", "",
                    std::nullopt, ""},
        PayloadCase{"AlertOfAnotherType", R"({"aps": {"alert": 12}})", "", "", std::nullopt, ""},
        PayloadCase{"ApsOfAnotherType", R"({"aps": "alert"})", "", "", std::nullopt, ""},
        PayloadCase{"FractionalBadge", R"({"aps": {"badge": 1.5}})", "", "", std::nullopt, ""},
        PayloadCase{"NegativeBadge", R"({"aps": {"badge": -1}})", "", "", std::nullopt, ""},
        PayloadCase{"BadgeBeyondAnInt", R"({"aps": {"badge": 4294967296}})", "", "", std::nullopt, ""},
        PayloadCase{"ZeroBadgeClears", R"({"aps": {"badge": 0}})", "", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
