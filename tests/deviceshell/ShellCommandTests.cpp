/*
 * Checks how ShellCommand reads one line of text, by its results and its exact error wording. Two
 * tables of cases drive the parser: in the first, a line must become a command whose one-line
 * digest equals the expected text, and in the second it must be refused with a given message. The
 * digest is built by a helper that appends a part when the command carries it, so a stray field
 * shows up as extra words. Separate tests build lines too long or too deep for a table, and check
 * the test for blank lines and the help text against the parser.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "deviceshell/ShellCommand.h"

using deviceshell::ShellCommand;

namespace {

// The parts of a command that its kind uses, in one line, so that a table can state them.
std::string summary(const ShellCommand& command) {
  // The kind's numeric value is the index into this list, so the order here must follow the
  // enumerators of ShellCommand::Kind. A new kind takes its name at the same position as its
  // enumerator; a name out of place makes the cases of the kinds after it print a wrong first
  // word.
  static const char* const kinds[] = {"tap",
                                      "tab",
                                      "tap-outside",
                                      "longpress",
                                      "type",
                                      "row",
                                      "item",
                                      "pick",
                                      "segment",
                                      "date",
                                      "alert",
                                      "back",
                                      "swipe",
                                      "open-url",
                                      "push",
                                      "scan",
                                      "owner-check",
                                      "attempt",
                                      "clock",
                                      "background",
                                      "foreground",
                                      "memory-warning",
                                      "shake",
                                      "network",
                                      "reinstall",
                                      "screen",
                                      "wait",
                                      "help",
                                      "quit",
                                      "return",
                                      "relaunch",
                                      "photo",
                                      "texted-code",
                                      "phone-elsewhere",
                                      "accounts-server",
                                      "pull-to-refresh",
                                      "key",
                                      "speak",
                                      "search-server",
                                      "scroll-to-end",
                                      "drag",
                                      "move",
                                      "install-app",
                                      "analytics-server",
                                      "scroll-to-top",
                                      "quick-action",
                                      "phone-search",

                                      "time-zone",
                                      "tap-notification",
                                      "notifications",
                                      "push-token",
                                      "attempt-code"};
  // Also indexed by an enumerator's value, here the answer's. The first name is what an
  // owner-check prints when its answer has the value zero.
  static const char* const answers[] = {"allow", "deny", "cancel", "systemCancel"};
  // The digest starts with the kind and then adds the parts in a fixed order. The expected strings
  // in the table follow that order, so moving one of the steps below changes what the table has to
  // say.
  std::string text = kinds[static_cast<int>(command.kind)];
  // Brackets show where a value starts and ends, which makes a kept or dropped blank visible. An
  // empty argument prints nothing: "swipe 1.2" gives "swipe at 1.2", while "row 2" keeps its raw
  // text too and gives "row [2] at 0.2".
  if (!command.argument.empty()) text += " [" + command.argument + "]";
  // The word "text" tells this field from the argument. It is how the table separates a direction
  // from a row's text: a bare left gives "swipe [left]", and the same word in quotes gives "swipe
  // text [left]".
  if (!command.text.empty()) text += " text [" + command.text + "]";
  // A place prints as section.row. A number alone means that row of section 0, so "item 3" prints
  // "at 0.3" and "item 0.2" prints "at 0.2".
  if (command.row)
    text += " at " + std::to_string(command.row->section) + "." + std::to_string(command.row->row);
  // Printed after the source row so that a move reads from one place to the other: "move 0.3 1.0"
  // gives "move at 0.3 to 1.0". With a text as the source, only this place is printed: "move Tribo
  // 0.0" gives "move text [Tribo] to 0.0".
  if (command.destination)
    text += " to " + std::to_string(command.destination->section) + "." +
            std::to_string(command.destination->row);
  // The whole URL is printed, query and fragment included, so a "#top" cut off as a comment would
  // fail the comparison.
  if (command.url) text += " url " + command.url->absoluteString();
  for (const auto& point : command.points) {
    // A stream writes a fraction in its short form, 80.5 as "80.5" and 40 as "40", where
    // std::to_string would give "80.500000" for a floating-point value. A new stream for each
    // point keeps the earlier points from being written again.
    std::ostringstream written;
    written << " (" << point.x << "," << point.y << ")";
    text += written.str();
  }
  // Set by a flag in the line, --extension, and printed before the payload, as in "push to
  // extension payload {...}".
  if (command.toExtension) text += " to extension";
  // dump() without an indent writes JSON with no blanks between its tokens, so the expected
  // strings have none either, whatever the spacing in the line: {"aps": {"alert": "Hi"}} is
  // compared as {"aps":{"alert":"Hi"}}. Blanks inside a JSON string stay.
  if (command.payload) text += " payload " + command.payload->dump();
  // Tells a picture's path from a text to scan, since both are held in the argument. The flag
  // counts only when it is not quoted: scan "--image" is the text --image and prints no "from
  // image".
  if (command.fromImageFile) text += " from image";
  // Zero stands for no status and is left out. The field has two uses in the table: the HTTP
  // status of "search-server fail 500", and the prompt kind of "analytics-server update-screen",
  // which is 1 when the line gives no number.
  if (command.status != 0) text += " status " + std::to_string(command.status);
  if (command.callouts) text += " of callouts";
  if (command.passwordless) text += " passwordless";
  // Two flags lead to this word, --launch of quick-action and phone-search and --cold of
  // tap-notification, so the expected text is "launching" for both spellings.
  if (command.launches) text += " launching";
  if (command.isFinal) text += " final";
  // The answer is printed for this kind alone, because the field holds some value in a command of
  // another kind too. For "owner-check lockout" the digest is "owner-check [lockout] allow": the
  // argument is what sets it apart from a plain allow.
  if (command.kind == ShellCommand::Kind::ownerCheck)
    text += std::string(" ") + answers[static_cast<int>(command.answer)];
  // An absent duration differs from a zero one: "wait" alone prints just "wait", which is the form
  // that waits until idle, while "wait 2" prints 2000 ms. Fractions of a second survive as
  // milliseconds, so "clock +0.25" prints 250 ms.
  if (command.duration) text += " " + std::to_string(command.duration->count()) + " ms";
  // Kept apart from the duration so that "clock +30" and "clock next 30" cannot pass for each
  // other: the first prints "30000 ms" and the second "next 30000 ms".
  if (command.alignment) text += " next " + std::to_string(command.alignment->count()) + " ms";
  // The value is in milliseconds since the start of 1970. Noon of 5 March 2024 in UTC is
  // 1709640000000, and 09:05 on that day is 2 hours 55 minutes, or 10500000 ms, earlier:
  // 1709629500000.
  if (command.wallTime) text += " set " + std::to_string(*command.wallTime);
  return text;
}

// Messages that several rows of the refusal table expect are kept as constants. They are compared
// with the parser's output as whole strings, so a changed word or comma in the parser has to be
// changed here too. This one answers a missing answer, an unknown one and anything after the
// first.
constexpr const char* kOwnerCheckNeeds = "owner-check needs allow, deny, cancel, lockout or unlock";
// Expected for a missing or unknown step and for a missing KUID or name. A malformed hold,
// release, policy payload or sample count has a message of its own, so those rows don't use this
// one.
constexpr const char* kAccountsServerNeeds =
    "accounts-server needs unfinished-setup KUID, sign-out KUID, password-policy KUID JSON, mfa-policy KUID "
    "JSON, add-session KUID [NAME], add-device KUID NAME, add-recovery-number KUID NUMBER, next-sign-in KUID "
    "or sample-accounts COUNT, hold PATH-PART or release";
// Expected for a token that is too short, and for two tokens in one line. A well-formed token may
// mix upper and lower case, and the command holds it in lower case.
constexpr const char* kPushTokenNeeds =
    "push-token takes a token of 64 hexadecimal digits, or nothing for a new one";
// The refused cases sit just outside the range, 0 and 51, with a word in place of the number as
// the third.
constexpr const char* kSampleAccountsNeeds = "accounts-server sample-accounts needs a COUNT from 1 to 50";
// Also expected for an offset such as GMT+05:30, for a name that no zone has and for two names in
// one line: the argument must be one known zone name.
constexpr const char* kTimeZoneNeeds = "time-zone needs the name of a time zone, such as Asia/Kolkata or UTC";
// Covers the plain forms of clock: a number without its plus, zero, a negative, an exponent or
// inf, as well as a day without a time, a day that doesn't exist such as 30-2-2024, and the hour
// 24:00. A bad step after "clock next" and an amount past the upper bound have their own messages.
constexpr const char* kClockNeeds =
    "clock needs +SECONDS or next SECONDS, a positive number, or D-M-YYYY HH:MM";

// One row of either table. It holds plain pointers and owns nothing, so its strings must outlive
// the test run, as string literals and the constants above do. The rows are filled by position:
// name, line, expected.
struct LineCase {
  // Becomes the last part of the test's name through the lambda that ends each table. GoogleTest
  // accepts only letters, digits and underscores there, and two rows of one table can't share a
  // name.
  const char* name;
  // Given to the parser as it stands, with its outer blanks, tabs, comments and a trailing
  // carriage return, since how those are dropped is part of what is checked.
  const char* line;
  const char* expected;  // the summary, or the error
};

// GoogleTest prints the parameter of a failed case with this operator, and would otherwise show
// the bytes of the struct. It has to stay in the same namespace as LineCase to be found by the
// lookup from within the library.
std::ostream& operator<<(std::ostream& stream, const LineCase& each) { return stream << each.name; }

// Adds nothing to the base class. The type exists because a parameterized suite is tied to its
// class: with two classes, the accepted and the refused lines each run through their own test body
// only.
class ShellCommandGoodLine : public testing::TestWithParam<LineCase> {};

// Runs once for each row of the table below, and each run starts with its own error string.
TEST_P(ShellCommandGoodLine, ParsesIntoTheCommand) {
  std::string error;
  const auto command = ShellCommand::parse(GetParam().line, error);

  // An ASSERT, because the command is dereferenced two lines on; a refused line ends this case
  // here and shows the parser's reason.
  ASSERT_TRUE(command) << error;
  // A line that parses must leave no message behind, so a caller may not find a warning there
  // alongside a command.
  EXPECT_EQ(error, "");
  // Comparing the whole digest checks the absent fields as well as the present ones: a tap that
  // also got a row would print " at 0.2" at its end and fail.
  EXPECT_EQ(summary(*command), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ShellCommandGoodLine,
    testing::Values(
        LineCase{"TapWithABareTarget", "tap Next", "tap [Next]"},
        LineCase{"TapTakesTheRestOfTheLine", "  tap   Sign in  ", "tap [Sign in]"},
        LineCase{"TapWithAQuotedTarget", R"(tap "Say \"hi\" \\ now")", R"(tap [Say "hi" \ now])"},
        LineCase{"TapInARow", "tap buttonTick in \"Ravi Kumar\"", "tap [buttonTick] text [Ravi Kumar]"},
        LineCase{"TapEndingInInIsATarget", "tap Sign in", "tap [Sign in]"},
        LineCase{"TabByTitle", "tab Settings", "tab [Settings]"},
        LineCase{"TabByAQuotedTitle", "tab \"Recent activity\"", "tab [Recent activity]"},
        LineCase{"TapOutside", "tap-outside", "tap-outside"},
        LineCase{"LongPress", "longpress code-card", "longpress [code-card]"},
        LineCase{"LongPressARowByPlace", "longpress 2.0", "longpress [2.0] at 2.0"},
        LineCase{"QuotedLongPressIsAlwaysATarget", "longpress \"1.0\"", "longpress [1.0]"},
        LineCase{"TypeIntoABareTarget", "type email  me@kelo.test ", "type [email] text [me@kelo.test]"},
        LineCase{"TypeKeepsBlanksInTheText", "type \"Full name\" Ada  Lovelace",
                 "type [Full name] text [Ada  Lovelace]"},
        LineCase{"TypeAQuotedText", R"(type name "  two spaces")", "type [name] text [  two spaces]"},
        LineCase{"RowByNumber", "row 2", "row [2] at 0.2"},
        LineCase{"RowBySectionAndRow", "row 1.3", "row [1.3] at 1.3"},
        LineCase{"RowByText", "row Bob Smith", "row [Bob Smith]"},
        LineCase{"QuotedRowIsAlwaysText", "row \"42\"", "row [42]"},
        LineCase{"NegativeRowIsText", "row -1", "row [-1]"},
        LineCase{"PickByNumber", "pick 2", "pick [2] at 0.2"},
        LineCase{"PickByTitle", "pick United States", "pick [United States]"},
        LineCase{"QuotedPickIsAlwaysTitle", "pick \"7\"", "pick [7]"},
        LineCase{"Alert", "alert Don't Allow", "alert [Don't Allow]"}, LineCase{"Back", "back", "back"},
        LineCase{"SwipeDown", "swipe down", "swipe [down]"},
        LineCase{"SwipeLeft", "swipe left", "swipe [left]"},
        LineCase{"SwipeRight", "swipe right", "swipe [right]"},
        LineCase{"SwipeARowByPlace", "swipe 1.2", "swipe at 1.2"},
        LineCase{"SwipeARowByText", "swipe \"Kelo Mail\"", "swipe text [Kelo Mail]"},
        LineCase{"SwipeARowCalledLeft", "swipe \"left\"", "swipe text [left]"},
        LineCase{"ItemByPlace", "item 0.2", "item at 0.2"}, LineCase{"ItemByNumber", "item 3", "item at 0.3"},
        LineCase{"ACommentAfterTheCommand", "tap \"Sign in\"   # the page signs Asha in", "tap [Sign in]"},
        LineCase{"ACommentAfterATab", "back\t# one screen", "back"},
        LineCase{"AHashInQuotesIsText", "type field \"a # b\"  # typed", "type [field] text [a # b]"},
        LineCase{"AHashWithoutABlankBeforeItIsText", "open-url kkvmdm://open#top",
                 "open-url url kkvmdm://open#top"},
        LineCase{"AHashInAPushsJSONIsText", R"(push {"a": " #x \" #y"} # a comment)",
                 R"(push payload {"a":" #x \" #y"})"},
        LineCase{"MoveByPlaces", "move 0.3 1.0", "move at 0.3 to 1.0"},
        LineCase{"MoveByText", "move Tribo 0.0", "move text [Tribo] to 0.0"},
        LineCase{"MoveByQuotedText", "move \"Kelo Mail\" 1.2", "move text [Kelo Mail] to 1.2"},
        LineCase{"DragThroughPoints", "drag drawingOverlayView 40,420 80.5,440  120,-3",
                 "drag [drawingOverlayView] (40,420) (80.5,440) (120,-3)"},
        LineCase{"DragAQuotedTarget", "drag \"Mark up area\" 0,0 10,10", "drag [Mark up area] (0,0) (10,10)"},
        LineCase{"InstallApp", "install-app kelomailto", "install-app [kelomailto]"},
        LineCase{"InstallAppOfAnyScheme", "install-app  web+x.1-2 ", "install-app [web+x.1-2]"},
        LineCase{"PhoneSearch", "phone-search Weekly reports", "phone-search [Weekly reports]"},
        LineCase{"PhoneSearchLaunching", "phone-search --launch \"Say Hi\"",
                 "phone-search [Say Hi] launching"},
        LineCase{"OpenURL", "open-url kkvmdm://oauthredirect?code=a1",
                 "open-url url kkvmdm://oauthredirect?code=a1"},
        LineCase{"QuickAction", "quick-action ViewDevicesAction", "quick-action [ViewDevicesAction]"},
        LineCase{"QuickActionAtLaunch", "quick-action --launch ViewAuthCodesAction",
                 "quick-action [ViewAuthCodesAction] launching"},
        LineCase{"PushToTheApp", R"(push {"aps": {"alert": "Hi"}})",
                 R"(push payload {"aps":{"alert":"Hi"}})"},
        LineCase{"PushToTheExtension", R"(push --extension {"rfid": "a=1"})",
                 R"(push to extension payload {"rfid":"a=1"})"},
        LineCase{"ScanText", "scan kuid=42&code=a b", "scan [kuid=42&code=a b]"},
        LineCase{"ScanQuotedFlagIsText", "scan \"--image\"", "scan [--image]"},
        LineCase{"ScanImage", "scan --image /tmp/code 1.pgm", "scan [/tmp/code 1.pgm] from image"},
        LineCase{"OwnerCheckAllow", "owner-check allow", "owner-check allow"},
        LineCase{"OwnerCheckCancel", "owner-check cancel", "owner-check cancel"},
        LineCase{"OwnerCheckLockout", "owner-check lockout", "owner-check [lockout] allow"},
        LineCase{"OwnerCheckUnlock", "owner-check unlock", "owner-check [unlock] allow"},
        LineCase{"TapNotificationInTheBackground", R"(tap-notification {"rfid": "a=1"})",
                 R"(tap-notification payload {"rfid":"a=1"})"},
        LineCase{"TapNotificationCold", R"(tap-notification --cold {"rfid": "a=1"})",
                 R"(tap-notification payload {"rfid":"a=1"} launching)"},
        LineCase{"AccountsServerSignsOut", "accounts-server sign-out 1001",
                 R"(accounts-server [1001] text [sign-out] payload {"kuid":"1001"})"},
        LineCase{
            "AccountsServerSetsAPasswordPolicy", R"(accounts-server password-policy 1001 {"min_length": 8})",
            R"(accounts-server [1001] text [password-policy] payload {"kuid":"1001","password_policy":{"min_length":8}})"},
        LineCase{
            "AccountsServerSetsAnMFAPolicy", R"(accounts-server mfa-policy 1002 {"allowed_modes": "11"})",
            R"(accounts-server [1002] text [mfa-policy] payload {"kuid":"1002","mfa_policy":{"allowed_modes":"11"}})"},
        LineCase{"AccountsServerAddsASessionOfTheServersName", "accounts-server add-session 1001",
                 R"(accounts-server [1001] text [add-session] payload {"kuid":"1001"})"},
        LineCase{"AccountsServerAddsANamedSession", "accounts-server add-session 1001 Studio Mac",
                 R"(accounts-server [1001] text [add-session] payload {"kuid":"1001","name":"Studio Mac"})"},
        LineCase{"AccountsServerAddsADevice", "accounts-server add-device 1001 \"Asha's Watch\"",
                 R"(accounts-server [1001] text [add-device] payload {"kuid":"1001","name":"Asha's Watch"})"},
        LineCase{
            "AccountsServerAddsARecoveryNumber", "accounts-server add-recovery-number 1001 +91 98450 00003",
            R"(accounts-server [1001] text [add-recovery-number] payload {"kuid":"1001","number":"+91 98450 00003"})"},
        LineCase{"AccountsServerSignsAnAccountInNext", "accounts-server next-sign-in 1001",
                 R"(accounts-server [1001] text [next-sign-in] payload {"kuid":"1001"})"},
        LineCase{"AccountsServerAddsSampleAccounts", "accounts-server sample-accounts 5",
                 R"(accounts-server text [sample-accounts] payload {"count":5})"},
        LineCase{"TimeZone", "time-zone Asia/Kolkata", "time-zone [Asia/Kolkata]"},
        LineCase{"TimeZoneUTC", "time-zone UTC", "time-zone [UTC]"},
        LineCase{"ClockWholeSeconds", "clock +30", "clock 30000 ms"},
        LineCase{"ClockFraction", "clock +0.25", "clock 250 ms"},
        LineCase{"ClockToTheNextMultiple", "clock next 30", "clock next 30000 ms"},
        // Noon of 5 March 2024 in the phone's zone, UTC.
        LineCase{"ClockSetToADayAndTime", "clock 5-3-2024 12:00", "clock set 1709640000000"},
        LineCase{"ClockSetWithTwoDigitFields", "clock 05-03-2024 09:05", "clock set 1709629500000"},
        LineCase{"Background", "background", "background"},
        LineCase{"MemoryWarning", "memory-warning", "memory-warning"},
        LineCase{"NetworkOffline", "network offline", "network [offline]"},
        LineCase{"NotificationsDenied", "notifications deny", "notifications [deny]"},
        LineCase{"NotificationsAllowed", "notifications allow", "notifications [allow]"},
        LineCase{"PushTokenOfThePushServicesOwn", "push-token", "push-token"},
        // Written as the app keeps it, in lower case.
        LineCase{"PushTokenGiven",
                 "push-token 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff",
                 "push-token [00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff]"},
        LineCase{"CodeOnTheSignInPage", "attempt-code t1 123456", "attempt-code [t1] text [123456]"},
        LineCase{"Foreground", "foreground\r", "foreground"}, LineCase{"Reinstall", "reinstall", "reinstall"},
        LineCase{"Screen", "screen", "screen"}, LineCase{"WaitUntilIdle", "wait", "wait"},
        LineCase{"WaitSeconds", "wait 2", "wait 2000 ms"}, LineCase{"Help", "help", "help"},
        LineCase{"Quit", "quit", "quit"}, LineCase{"Return", "return", "return"},
        LineCase{"Relaunch", "relaunch", "relaunch"},
        LineCase{"PhotoWithBlanks", "photo \"my photos/cat.png\"", "photo [my photos/cat.png]"},
        LineCase{"PhoneElsewhere", "phone-elsewhere 1002", "phone-elsewhere [1002]"},
        LineCase{"PullToRefresh", "pull-to-refresh", "pull-to-refresh"},
        LineCase{"SearchServerFails", "search-server fail 500", "search-server [fail] status 500"},
        LineCase{"SearchServerHolds", "search-server hold", "search-server [hold]"},
        LineCase{"SearchServerFailsACallout", "search-server callout fail 503",
                 "search-server [fail] status 503 of callouts"},
        LineCase{"SearchServerReleases", "search-server release", "search-server [release]"},
        LineCase{"AnalyticsServerAsksForTheUpdateScreen", "analytics-server update-screen",
                 "analytics-server [update-screen] status 1"},
        LineCase{"AnalyticsServerAsksForTheForcedUpdateScreen", "analytics-server update-screen 3",
                 "analytics-server [update-screen] status 3"},
        LineCase{"AnalyticsServerHoldsAFeedbackReport", "analytics-server feedback hold",
                 "analytics-server [hold]"},
        LineCase{"AnalyticsServerFailsAnAttachment", "analytics-server attachment fail",
                 "analytics-server [attachment]"},
        LineCase{"ScrollToEnd", "scroll-to-end", "scroll-to-end"},
        LineCase{"ScrollToTop", "scroll-to-top", "scroll-to-top"},
        LineCase{"KeyReturn", "key return", "key [return]"},
        LineCase{"KeyBackspace", "key backspace", "key [backspace]"},
        LineCase{"SpeakAPartialResult", "speak weekly  report", "speak text [weekly  report]"},
        LineCase{"SpeakTheFinalResult", "speak --final \"weekly report\"",
                 "speak text [weekly report] final"},
        LineCase{"PhoneElsewherePasswordless", "phone-elsewhere 1002 --passwordless",
                 "phone-elsewhere [1002] passwordless"},
        LineCase{"AccountsServerUnfinishedSetUp", "accounts-server unfinished-setup 1001",
                 R"(accounts-server [1001] text [unfinished-setup] payload {"kuid":"1001"})"},
        LineCase{"AccountsServerHoldsAPath", "accounts-server hold /device/delete",
                 "accounts-server [/device/delete] text [hold]"},
        LineCase{"AccountsServerReleases", "accounts-server release", "accounts-server text [release]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A class of its own keeps these rows away from the test that dereferences the command.
class ShellCommandMalformedLine : public testing::TestWithParam<LineCase> {};

// The expected field holds the error here, not a digest. Each row checks the full wording, because
// that message is what tells the person typing the line how to correct it.
TEST_P(ShellCommandMalformedLine, IsRefusedWithTheReason) {
  std::string error;
  const auto command = ShellCommand::parse(GetParam().line, error);

  // An EXPECT, so that the message is still compared when the line was wrongly accepted; nothing
  // below dereferences the command.
  EXPECT_FALSE(command);
  // Equality, not a search for a part: the message must be the one reason and nothing else, with
  // the command's name where the parser gives it.
  EXPECT_EQ(error, GetParam().expected);
}

// Where a line breaks more than one rule, the row fixes which reason wins. In push {"a": 1]} and
// more, the broken JSON is reported and not the text after it, while push {"a": 1} and more names
// "and more". A brace inside a JSON string doesn't end the payload, so {"min_length": "}"} extra
// is refused for "extra" alone. Repeated flags are refused by name, and a quoted value isn't taken
// for a number, place or point.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShellCommandMalformedLine,
    testing::Values(
        LineCase{"Blank", "   ", "the line holds no command"},
        LineCase{"UnknownCommand", "jump high", "unknown command \"jump\""},
        LineCase{"CommandsAreLowerCase", "TAP Next", "unknown command \"TAP\""},
        LineCase{"TapWithoutTarget", "tap", "tap needs a target"},
        LineCase{"TapOfACommentOnly", "tap # nothing", "tap needs a target"},
        LineCase{"TabWithoutTitle", "tab", "tab needs a tab's title"},
        LineCase{"TapOutsideOfATarget", "tap-outside Select", "tap-outside takes no arguments"},
        LineCase{"ItemByText", "item Web", "item needs a place, N or S.R"},
        LineCase{"ItemOfAQuotedPlace", "item \"0.1\"", "item needs a place, N or S.R"},
        LineCase{"ItemOfTwoPlaces", "item 0.1 0.2", "item needs a place, N or S.R"},
        LineCase{"KeyWithoutKey", "key", "key takes return or backspace"},
        LineCase{"KeyUnknown", "key escape", "key takes return or backspace"},
        LineCase{"SpeakWithoutText", "speak --final", "speak needs a text"},
        LineCase{"UnclosedQuote", "tap \"Sign in", "the quote is not closed"},
        LineCase{"TextAfterTheQuote", "tap \"Sign\" in", "unexpected text after the closing quote"},
        LineCase{"LongPressWithoutTarget", "longpress ", "longpress needs a target or a row"},
        LineCase{"TypeWithoutAnything", "type", "type needs a target and a text"},
        LineCase{"TypeWithoutText", "type name", "type needs a text after the target"},
        LineCase{"TypeWithAnUnclosedTarget", "type \"name text", "the quote is not closed"},
        LineCase{"RowWithoutRow", "row", "row needs a number or a text"},
        LineCase{"PickWithoutRow", "pick", "pick needs a number or a text"},
        LineCase{"AlertWithoutAction", "alert", "alert needs an action"},
        LineCase{"BackWithArguments", "back twice", "back takes no arguments"},
        LineCase{"NotificationsOfNeither", "notifications off", "notifications needs allow or deny"},
        LineCase{"PushTokenTooShort", "push-token 0011", kPushTokenNeeds},
        LineCase{"PushTokenNotHexadecimal",
                 "push-token 0011223344556677889900112233445566778899001122334455667788990g",
                 kPushTokenNeeds},
        LineCase{"PushTokenTwice",
                 "push-token 00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff "
                 "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
                 kPushTokenNeeds},
        LineCase{"CodeWithoutAttempt", "attempt-code 123456", "attempt-code needs a token id and a code"},
        LineCase{"SwipeWithoutDirection", "swipe",
                 "swipe needs down, left, right or a row (N, S.R or its text in quotes)"},
        LineCase{"SwipeUp", "swipe up",
                 "swipe needs down, left, right or a row (N, S.R or its text in quotes)"},
        LineCase{"SwipeDownTwice", "swipe down down",
                 "swipe needs down, left, right or a row (N, S.R or its text in quotes)"},
        LineCase{"SwipeAnEmptyRowText", "swipe \"\"",
                 "swipe needs down, left, right or a row (N, S.R or its text in quotes)"},
        LineCase{"MoveWithoutDestination", "move 0.1",
                 "move needs a row (N, S.R or its text) and the place S.R it goes to"},
        LineCase{"MoveToAText", "move 0.1 Tribo",
                 "move needs a row (N, S.R or its text) and the place S.R it goes to"},
        LineCase{"MoveWithMore", "move 0.1 1.0 2.0",
                 "move needs a row (N, S.R or its text) and the place S.R it goes to"},
        LineCase{"DragWithoutAnything", "drag", "drag needs a target and at least two points X,Y"},
        LineCase{"DragWithOnePoint", "drag canvas 1,2", "drag needs a target and at least two points X,Y"},
        LineCase{"DragWithAWord", "drag canvas 1,2 there", "drag: \"there\" is not a point X,Y"},
        LineCase{"DragWithoutY", "drag canvas 1,2 3,", "drag: \"3,\" is not a point X,Y"},
        LineCase{"DragWithThreeCoordinates", "drag canvas 1,2 3,4,5", "drag: \"3,4,5\" is not a point X,Y"},
        LineCase{"DragWithAQuotedPoint", "drag canvas 1,2 \"3,4\"", "drag: \"3,4\" is not a point X,Y"},
        LineCase{"DragBeyondAnyScreen", "drag canvas 1,2 100001,4", "drag: \"100001,4\" is not a point X,Y"},
        LineCase{"DragToInfinity", "drag canvas 1,2 inf,4", "drag: \"inf,4\" is not a point X,Y"},
        LineCase{"DragWithAnUnclosedQuote", "drag canvas 1,2 \"3,4", "the quote is not closed"},
        LineCase{"ScreenWithArguments", "screen now", "screen takes no arguments"},
        LineCase{"HelpWithArguments", "help tap", "help takes no arguments"},
        LineCase{"QuitWithArguments", "quit now", "quit takes no arguments"},
        LineCase{"RelaunchWithArguments", "relaunch now", "relaunch takes no arguments"},
        LineCase{"PhotoWithoutFile", "photo", "photo needs a picture file"},
        LineCase{"PullToRefreshWithArguments", "pull-to-refresh now", "pull-to-refresh takes no arguments"},
        LineCase{"AnalyticsServerWithoutWhat", "analytics-server",
                 "analytics-server needs update-screen, feedback hold|release or attachment fail"},
        LineCase{"AnalyticsServerFeedbackWithoutStep", "analytics-server feedback",
                 "analytics-server feedback needs hold or release"},
        LineCase{"AnalyticsServerAttachmentWithoutFail", "analytics-server attachment hold",
                 "analytics-server attachment needs fail"},
        LineCase{"AnalyticsServerWithAnUnknownKind", "analytics-server update-screen 4",
                 "analytics-server update-screen takes a prompt kind 1, 2 or 3"},
        LineCase{"SearchServerFailWithoutStatus", "search-server fail",
                 "search-server fail needs an HTTP status"},
        LineCase{"SearchServerFailWithAWord", "search-server fail badly",
                 "search-server fail needs an HTTP status"},
        LineCase{"SearchServerFailBeyondStatuses", "search-server fail 600",
                 "search-server fail needs an HTTP status"},
        LineCase{"SearchServerUnknownStep", "search-server drop",
                 "search-server needs fail STATUS, hold or release"},
        LineCase{"SearchServerHoldWithMore", "search-server hold 2",
                 "search-server needs fail STATUS, hold or release"},
        LineCase{"ScrollToEndWithArguments", "scroll-to-end now", "scroll-to-end takes no arguments"},
        LineCase{"ScrollToTopWithArguments", "scroll-to-top now", "scroll-to-top takes no arguments"},
        LineCase{"PhoneElsewhereWithoutAccount", "phone-elsewhere --passwordless",
                 "phone-elsewhere needs a KUID"},
        LineCase{"AccountsServerWithoutAccount", "accounts-server unfinished-setup", kAccountsServerNeeds},
        LineCase{"AccountsServerUnknownStep", "accounts-server finished-setup 1001", kAccountsServerNeeds},
        LineCase{"AccountsServerSignOutWithoutAccount", "accounts-server sign-out", kAccountsServerNeeds},
        LineCase{"AccountsServerSignOutOfTwo", "accounts-server sign-out 1001 1002", kAccountsServerNeeds},
        LineCase{"AccountsServerHoldWithoutPath", "accounts-server hold",
                 "accounts-server hold needs a part of a path"},
        LineCase{"AccountsServerHoldOfTwoPaths", "accounts-server hold /device /session",
                 "accounts-server hold needs a part of a path"},
        LineCase{"AccountsServerReleaseOfAPath", "accounts-server release /device",
                 "accounts-server release takes nothing more"},
        LineCase{"AccountsServerPolicyWithoutJSON", "accounts-server password-policy 1001",
                 "accounts-server password-policy needs a JSON payload"},
        LineCase{"AccountsServerPolicyOfAnArray", "accounts-server mfa-policy 1001 [1]",
                 "accounts-server mfa-policy: the payload must be a JSON object"},
        LineCase{"AccountsServerDeviceWithoutName", "accounts-server add-device 1001", kAccountsServerNeeds},
        LineCase{"AccountsServerNumberWithoutDigits", "accounts-server add-recovery-number 1001",
                 kAccountsServerNeeds},
        LineCase{"AccountsServerNoSampleAccounts", "accounts-server sample-accounts 0", kSampleAccountsNeeds},
        LineCase{"AccountsServerTooManySampleAccounts", "accounts-server sample-accounts 51",
                 kSampleAccountsNeeds},
        LineCase{"AccountsServerSampleAccountsOfAWord", "accounts-server sample-accounts few",
                 kSampleAccountsNeeds},
        LineCase{"TapNotificationWithoutPayload", "tap-notification --cold",
                 "tap-notification needs a JSON payload"},
        LineCase{"TapNotificationWithAnArray", "tap-notification [1]",
                 "tap-notification: the payload must be a JSON object"},
        LineCase{"TimeZoneWithoutName", "time-zone", kTimeZoneNeeds},
        LineCase{"TimeZoneUnknown", "time-zone Mars/Olympus_Mons", kTimeZoneNeeds},
        LineCase{"TimeZoneAsAnOffset", "time-zone GMT+05:30", kTimeZoneNeeds},
        LineCase{"TimeZoneOfTwo", "time-zone UTC Asia/Kolkata", kTimeZoneNeeds},
        LineCase{"OwnerCheckLockoutWithMore", "owner-check lockout now", kOwnerCheckNeeds},
        LineCase{"PhoneElsewhereWithAnotherFlag", "phone-elsewhere 1002 --mfa",
                 "phone-elsewhere takes only --passwordless"},
        LineCase{"InstallAppWithoutScheme", "install-app",
                 "install-app needs one URL scheme, such as kelomailto"},
        LineCase{"InstallAppOfNoScheme", "install-app 1mail",
                 "install-app needs one URL scheme, such as kelomailto"},
        LineCase{"PhoneSearchWithoutTitle", "phone-search --launch",
                 "phone-search needs the title of an entry"},
        LineCase{"InstallAppOfAURL", "install-app kelomailto://x",
                 "install-app needs one URL scheme, such as kelomailto"},
        LineCase{"InstallAppOfTwo", "install-app kelomailto kelochat",
                 "install-app needs one URL scheme, such as kelomailto"},
        LineCase{"QuickActionWithoutType", "quick-action --launch",
                 "quick-action needs one quick action's type, such as ViewDevicesAction"},
        LineCase{"QuickActionOfTwo", "quick-action ViewDevicesAction ViewSessionsAction",
                 "quick-action needs one quick action's type, such as ViewDevicesAction"},
        LineCase{"OpenURLWithoutURL", "open-url", "open-url needs a URL"},
        LineCase{"OpenURLRelative", "open-url /path/only", "open-url: \"/path/only\" is not an absolute URL"},
        LineCase{"OpenURLWithBlank", "open-url https://a.test/a b",
                 "open-url: \"https://a.test/a b\" is not an absolute URL"},
        LineCase{"PushWithoutPayload", "push", "push needs a JSON payload"},
        LineCase{"PushToTheExtensionWithoutPayload", "push --extension", "push needs a JSON payload"},
        LineCase{"PushWithBrokenJSON", R"(push {"aps": )", "push: the payload is not valid JSON"},
        LineCase{"PushWithTrailingText", R"(push {"a": 1} and more)",
                 "push: \"and more\" follows the JSON payload"},
        LineCase{"PushWithTrailingTextAfterBrokenJSON", R"(push {"a": 1]} and more)",
                 "push: the payload is not valid JSON"},
        LineCase{"PolicyWithTextAfterIt", R"(accounts-server password-policy 1001 {"min_length": "}"} extra)",
                 "accounts-server password-policy: \"extra\" follows the JSON payload"},
        LineCase{"PushToTheExtensionTwice", "push --extension --extension {}", "push takes --extension once"},
        LineCase{"ColdTapOfANotificationTwice", "tap-notification --cold --cold {}",
                 "tap-notification takes --cold once"},
        LineCase{"QuickActionLaunchedTwice", "quick-action --launch --launch ViewDevicesAction",
                 "quick-action takes --launch once"},
        LineCase{"PhoneSearchLaunchedTwice", "phone-search --launch --launch Reports",
                 "phone-search takes --launch once"},
        LineCase{"SpeakFinalTwice", "speak --final --final report", "speak takes --final once"},
        LineCase{"ScanImageTwice", "scan --image --image code.pgm", "scan takes --image once"},
        LineCase{"PhoneElsewherePasswordlessTwice", "phone-elsewhere 1002 --passwordless --passwordless",
                 "phone-elsewhere takes --passwordless once"},
        LineCase{"AttemptUnpushedTwice", "attempt 1001 qr --no-push --token a --no-push",
                 "attempt takes --no-push once"},
        LineCase{"PushWithInvalidUTF8", "push {\"a\": \"\xff\"}", "push: the payload is not valid JSON"},
        LineCase{"PushWithAnArray", "push [1, 2]", "push: the payload must be a JSON object"},
        LineCase{"PushWithAText", R"(push "hello")", "push: the payload must be a JSON object"},
        LineCase{"ScanWithoutText", "scan", "scan needs a text"},
        LineCase{"ScanImageWithoutFile", "scan --image", "scan --image needs a picture file"},
        LineCase{"OwnerCheckWithoutAnswer", "owner-check", kOwnerCheckNeeds},
        LineCase{"OwnerCheckWithAnOtherAnswer", "owner-check maybe", kOwnerCheckNeeds},
        LineCase{"OwnerCheckWithTwoAnswers", "owner-check allow deny", kOwnerCheckNeeds},
        LineCase{"ClockWithoutPlus", "clock 30", kClockNeeds},
        LineCase{"ClockWithoutAmount", "clock", kClockNeeds},
        LineCase{"ClockBackwards", "clock +-5", kClockNeeds},
        LineCase{"ClockNextWithoutStep", "clock next", "clock next needs SECONDS, a positive number"},
        LineCase{"ClockNextZero", "clock next 0", "clock next needs SECONDS, a positive number"},
        LineCase{"ClockNextTwoSteps", "clock next 30 60", "clock next needs SECONDS, a positive number"},
        LineCase{"ClockZero", "clock +0", kClockNeeds},
        LineCase{"ClockNotANumber", "clock +soon", kClockNeeds},
        LineCase{"ClockExponent", "clock +1e3", kClockNeeds},
        LineCase{"ClockInfinite", "clock +inf", kClockNeeds},
        LineCase{"ClockTooFar", "clock +2000000000",
                 "clock takes at most 1000000000 seconds (about thirty years)"},
        LineCase{"ClockNextTooFar", "clock next 2000000000",
                 "clock next takes at most 1000000000 seconds (about thirty years)"},
        LineCase{"ClockWithASpace", "clock + 30", kClockNeeds},
        LineCase{"ClockDayWithoutTime", "clock 5-3-2024", kClockNeeds},
        LineCase{"ClockNoSuchDay", "clock 30-2-2024 12:00", kClockNeeds},
        LineCase{"ClockNoSuchHour", "clock 5-3-2024 24:00", kClockNeeds},
        LineCase{"ClockTimeBeforeDay", "clock 12:00 5-3-2024", kClockNeeds},
        LineCase{"ClockDayAndTimeQuoted", "clock \"5-3-2024 12:00\"", kClockNeeds},
        LineCase{"ClockDayTimeAndMore", "clock 5-3-2024 12:00 UTC", kClockNeeds},
        LineCase{"WaitNotANumber", "wait long", "wait takes a positive number of seconds"},
        LineCase{"WaitTwoAmounts", "wait 1 2", "wait takes a positive number of seconds"},
        LineCase{"WaitNegative", "wait -1", "wait takes a positive number of seconds"},
        LineCase{"WaitTooLong", "wait 2000000000",
                 "wait takes at most 1000000000 seconds (about thirty years)"},
        LineCase{"AttemptWithTwoTokens", "attempt 1001 push --token a --token b",
                 "attempt takes --token once"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks both sides of the bound: 100 points parse and one more is refused.
TEST(ShellCommandLine, ADragTakesAHundredPointsAtMost) {
  std::string line = "drag canvas";
  // Each round adds a blank and a point, from " 0,1" to " 99,1", which makes exactly 100 points
  // after the target.
  for (int point = 0; point < 100; ++point) line += " " + std::to_string(point) + ",1";
  std::string error;
  const auto command = ShellCommand::parse(line, error);
  // Must stop the test on failure, since the next line reads the points through the command.
  ASSERT_TRUE(command) << error;
  EXPECT_EQ(command->points.size(), 100u);
  // The same line with a 101st point. The point itself is well formed, so its count is the only
  // reason to refuse it.
  EXPECT_FALSE(ShellCommand::parse(line + " 5,5", error));
  EXPECT_EQ(error, "drag takes at most 100 points");
}

// Hundreds of thousands of levels would overflow the stack of whatever copies the payload; a push
// that nests past the bound within a push's size is refused as such.
TEST(ShellCommandLine, APayloadNestedTooDeepIsRefusedInWords) {
  // Builds an object inside an object, with the number 1 innermost: nested(2) is {"a":{"a":1}}.
  // The opening and closing braces match, so the JSON is valid and only its depth can be refused.
  const auto nested = [](std::size_t levels) {
    std::string payload;
    for (std::size_t level = 0; level < levels; ++level) payload += R"({"a":)";
    return payload + "1" + std::string(levels, '}');
  };
  // Both commands are tried with their flag, to show that the check also covers a payload that
  // follows one. The element type is std::string so that the names can be joined with + below.
  for (const std::string name : {"push --extension", "tap-notification --cold"}) {
    std::string error;
    // 500 levels take 5 bytes each to open and 1 to close, plus the 1 in the middle: 3001 bytes.
    // That is under the 4096 bytes a push may have, so the depth check has to be what refuses it.
    EXPECT_FALSE(ShellCommand::parse(name + " " + nested(500), error)) << name;
    // The message names the command without its flag, so "push --extension" is cut at its first
    // blank to "push".
    const auto word = name.substr(0, name.find(' '));
    EXPECT_EQ(error, word + ": the payload nests deeper than 128 levels") << name;
  }
  std::string error;
  // At 100000 levels the payload is 600001 bytes long. The expected reason is still the depth, not
  // a push's size, because this payload goes to the accounts server and isn't a push.
  EXPECT_FALSE(ShellCommand::parse("accounts-server mfa-policy 1001 " + nested(100'000), error));
  EXPECT_EQ(error, "accounts-server mfa-policy: the payload nests deeper than 128 levels");
}

// Parsing, printing and delivering tens of megabytes took minutes: a push carries a few kilobytes.
TEST(ShellCommandLine, APayloadPastAPushsSizeIsRefusedUnreadInWords) {
  // Returns a valid payload of exactly payloadBytes bytes. The frame without its text is 20 bytes,
  // so alert(4096) holds 4076 letters. The argument must be at least 20, since the subtraction is
  // unsigned and would wrap round below that.
  const auto alert = [](std::size_t payloadBytes) {
    const std::string frame = R"({"aps":{"alert":""}})";
    return R"({"aps":{"alert":")" + std::string(payloadBytes - frame.size(), 'a') + R"("}})";
  };
  for (const std::string name : {"push --extension", "tap-notification --cold"}) {
    std::string error;
    // A size far past the bound, and then 4097 and 4096 to place the bound exactly: 4096 bytes are
    // still accepted.
    EXPECT_FALSE(ShellCommand::parse(name + " " + alert(1'000'000), error)) << name;
    const auto word = name.substr(0, name.find(' '));
    // The count in the message is that of the payload alone; the command's name, its flag and the
    // blank before the payload are not in it.
    EXPECT_EQ(error, word + ": the payload is 1000000 bytes, past the 4096 a push carries") << name;
    EXPECT_FALSE(ShellCommand::parse(name + " " + alert(4097), error)) << name;
    // The string still holds the message for 1000000 bytes when the second parse starts, so this
    // also shows that a refusal replaces the earlier text and doesn't add to it.
    EXPECT_EQ(error, word + ": the payload is 4097 bytes, past the 4096 a push carries") << name;
    const auto command = ShellCommand::parse(name + " " + alert(4096), error);
    // The string may still hold the message of the refusal before, so the command itself is what
    // tells whether the line was accepted.
    ASSERT_TRUE(command) << error;
    // The accepted payload must arrive whole: 4096 bytes less the 20 of the frame leave 4076
    // letters in the alert. at() throws when a key is missing, which fails the test.
    EXPECT_EQ(command->payload->at("aps").at("alert").get<std::string>().size(), 4096u - 20u);
  }
}

// holdsCommand only tells whether there is something to run, so that a caller can pass over empty
// lines and comments. The parser refuses such a line: a blank one gives "the line holds no
// command".
TEST(ShellCommandLine, BlankLinesAndCommentsHoldNoCommand) {
  // Tabs and carriage returns count as blanks, so an empty line that ends in \r\n holds nothing. A
  // # as the first character that isn't blank makes the whole line a comment, even directly before
  // a word, as in "#tap Next".
  for (const auto* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#tap Next"}) {
    EXPECT_FALSE(ShellCommand::holdsCommand(line)) << '"' << line << '"';
  }
  // A line counts once it has a word before any comment, whether or not it would parse: "jump" is
  // no known command and still gives true, which leaves it to the parser to report the mistake.
  for (const auto* line : {"tap Next", "  screen", "tap #1", "jump"}) {
    EXPECT_TRUE(ShellCommand::holdsCommand(line)) << '"' << line << '"';
  }
}

// Ties the help text to the parser: a name listed there that the parser doesn't know fails the
// test. In the other direction only the few names at the end are checked, so a new command left
// out of the help can go unnoticed here.
TEST(ShellCommandHelp, ListsEachCommandOnceOnALineOfItsOwnWithWhatItDoes) {
  std::istringstream lines(ShellCommand::help());
  std::string line;
  // The first line is dropped unchecked, because it isn't indented like an entry and would fail
  // the test in the loop.
  std::getline(lines, line);  // the heading
  std::set<std::string> listed;
  while (std::getline(lines, line)) {
    // An ASSERT, because the next step cuts the line from its third character, and substr throws
    // when the line is shorter than two. An empty line between entries ends the test here too.
    ASSERT_TRUE(line.starts_with("  ")) << line;
    // The name runs from after the indent to the next blank. In a line that starts with "  tap ",
    // the blank is at 5, so 5 - 2 gives the 3 letters of "tap". With no blank after the name, the
    // count is huge and substr stops at the end of the line.
    const auto name = line.substr(2, line.find(' ', 2) - 2);
    std::string error;
    // The result is dropped on purpose. A bare name is often incomplete, so "tap" is refused for
    // its missing target while "back" parses; both are known commands, and only the message about
    // an unknown one counts as a failure.
    ShellCommand::parse(name, error);
    EXPECT_EQ(error.find("unknown command"), std::string::npos) << line;
    // insert() reports in second whether the name was new, so a repeated entry is caught at its
    // second line.
    EXPECT_TRUE(listed.insert(name).second) << "listed twice: " << name;
    // The search starts after the indent and looks for the first run of two blanks, which parts
    // the usage from its meaning; something other than blanks must follow. Without such a gap,
    // find gives npos, the outer search then finds nothing either, and the line fails.
    EXPECT_NE(line.find_first_not_of(' ', line.find("  ", 2)), std::string::npos) << "no meaning: " << line;
  }
  // Keeps the loop above from passing on nothing: a help text that is empty or only a heading
  // would run no check there, but fails for each of these names.
  for (const auto* name : {"tap", "type", "row", "push", "scan", "wait", "help", "quit"}) {
    EXPECT_TRUE(listed.count(name)) << name;
  }
}

}  // namespace
