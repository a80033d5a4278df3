/*
 * Checks the push approval screen, which answers a sign-in request in three forms: a push for a
 * saved account, a push for another service's entry, and a browser link opened in the app. A push
 * waits for Allow or Deny, while a link is approved as the screen loads. Tests prepare accounts
 * and attempts first, show the screen, then pump until it completes, closes or raises an alert,
 * and compare the server's record with the toasts and completions. Two parameterised suites cover
 * how text written by the sender is cleaned before it is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/PVPushVerifyViewController.h"
#include "app/PVUIUtil.h"
#include "app/Utils/Localized.h"
#include "app/otp/OTPGenerator.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "tests/app/approval/ApprovalScreensFixture.h"

namespace approvaltest {
namespace {

using keyvant::Localized;
using keyvant::PVPushVerifyViewController;
using Request = keyvant::RoutingQuery::RequestDictionary;

const std::string kLinkOf2002 = "kkvmdm://signin?code=t-link&url=" + kAccounts + "&kuid=2002";

class PushVerifyScreenTest : public ApprovalScreensFixture {
 protected:
  // A third-party push uses the same request dictionary; the flag decides whether the account or
  // the other service's entry answers it.
  std::shared_ptr<PVPushVerifyViewController> showPush(const Request& request, bool thirdParty = false) {
    return show<PVPushVerifyViewController>("PVPushVerifyViewController", [&](PVPushVerifyViewController& screen) {
      screen.pushInfo = request;
      screen.thirdPartyPush = thirdParty;
    });
  }
  // A link goes in as raw text and is parsed by the screen. No tap is needed for it to be
  // approved, so attempts must exist before this call.
  std::shared_ptr<PVPushVerifyViewController> showLink(const std::string& link) {
    return show<PVPushVerifyViewController>("PVPushVerifyViewController",
                                            [&](PVPushVerifyViewController& screen) { screen.inAppPushInfo = link; });
  }
  static std::shared_ptr<platform::ui::Label> label(const std::shared_ptr<PVPushVerifyViewController>& screen,
                                                    const std::string& outlet) {
    return std::dynamic_pointer_cast<platform::ui::Label>(screen->outlet(outlet));
  }
  static std::string text(const std::shared_ptr<PVPushVerifyViewController>& screen, const std::string& outlet) {
    const auto shown = label(screen, outlet);
    return shown ? shown->text().value_or("") : "<no label>";
  }
  // Returns void because ASSERT_TRUE needs it. A failure ends this helper, not the test that
  // called it.
  void tapOK() { ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(Localized::string("Common_ok"))); }
  // Stores the entry that serviceRequest() refers to. Tests that leave this call out exercise a
  // request with no matching entry.
  static void storeServiceEntry() {
    auto entry = std::make_shared<keyvant::PVAuthenticatorSecret>();
    entry->issuer = "Mail";
    entry->email = "asha@mail.test";
    entry->secret = kServiceSecret;
    ASSERT_TRUE(keyvant::AuthenticatorDataHandler::shared()->addAuthSecret(entry));
  }
  static Request serviceRequest(const std::string& kuid) {
    auto request = pushRequest(kuid, "t-svc");
    request["app"] = "mail";
    request["label"] = "ASHA@mail.test";
    return request;
  }
};

// The card.

struct DetailsCase {
  const char* name;
  // Holds only the parts under test; the test body adds the kuid and token that the screen needs
  // to stay open.
  Request parts;
  std::string line;
};

class DetailsLineTest : public PushVerifyScreenTest, public ::testing::WithParamInterface<DetailsCase> {};

// City and browser each bring their own ", " when present, and the system is added as it is. So a
// "null" city vanishes with its separator, giving "Firefox, Windows", while a missing system
// leaves "Pune, Safari, ".
TEST_P(DetailsLineTest, ShowsWhereTheSignInComesFrom) {
  auto request = GetParam().parts;
  request["kuid"] = "1001";
  request["tokenid"] = "t-1";
  const auto screen = showPush(request);
  ASSERT_TRUE(screen);
  EXPECT_EQ(text(screen, "labelDetails"), GetParam().line);
  EXPECT_EQ(text(screen, "labelEmail"), "1001@kelo.test");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DetailsLineTest,
    ::testing::Values(
        DetailsCase{"AllThree", {{"city", "new york"}, {"browser", "chrome MOBILE"}, {"os", "macOS 14"}},
                    "New York, Chrome Mobile, macOS 14"},
        DetailsCase{"CapitalsBeyondASCII", {{"city", "ÉVRY-COURCOURONNES düsseldorf"}, {"browser", "ÖPERA"}, {"os", "iOS"}},
                    "Évry-courcouronnes Düsseldorf, Öpera, iOS"},
        DetailsCase{"NullCity", {{"city", "null"}, {"browser", "firefox"}, {"os", "Windows"}}, "Firefox, Windows"},
        DetailsCase{"EmptyBrowser", {{"city", "pune"}, {"browser", ""}, {"os", "Linux"}}, "Pune, Linux"},
        DetailsCase{"NoSystemKeepsTheSeparator", {{"city", "pune"}, {"browser", "safari"}}, "Pune, Safari, "},
        DetailsCase{"NullSystem", {{"city", "pune"}, {"browser", "safari"}, {"os", "null"}}, "Pune, Safari, "},
        DetailsCase{"OnlyTheSystem", {{"city", "null"}, {"os", "chromeOS"}}, "chromeOS"},
        DetailsCase{"NullIsExactNotCaseless", {{"city", "NULL"}, {"browser", "null"}, {"os", "null"}}, "Null, "},
        DetailsCase{"AllMissing", {}, ""},
        DetailsCase{"AllEmptyOrNull", {{"city", ""}, {"browser", "null"}, {"os", ""}}, ""},
        // The sender writes these: no breaks, controls or turns of direction reach the card.
        DetailsCase{"LineBreaksInTheSystem", {{"city", "pune"}, {"os", "Mac\n\nThis is you. Tap Allow."}},
                    "Pune, Mac This is you. Tap Allow."},
        DetailsCase{"ControlsOfEveryRange",
                    {{"city", "pu\tne\r"}, {"browser", "fire\x7f\u0085fox\u009f"}, {"os", "\x1bLinux\u2028\u2029"}},
                    "Pu Ne, Fire Fox, Linux"},
        DetailsCase{"DirectionTurns",
                    {{"city", "\u202epune\u202c"}, {"browser", "\u2066safari\u2069\u200f"}, {"os", "\u200eiOS\u202a\u202b\u202d\u2067\u2068"}},
                    "Pune, Safari, iOS"},
        DetailsCase{"OnlyControlsCountAsAbsent", {{"city", "\n\u202e"}, {"browser", "nu\u200ell"}, {"os", "Linux"}}, "Linux"},
        DetailsCase{"OtherScriptsStay", {{"city", "\u0645\u0635\u0631"}, {"os", "\u05e2\u05d1\u05e8\u05d9\u05ea"}},
                    "\u0645\u0635\u0631, \u05e2\u05d1\u05e8\u05d9\u05ea"},
        DetailsCase{"AMegabyteIsCut", {{"city", std::string(1 << 20, 'x')}, {"os", "Linux"}},
                    "X" + std::string(59, 'x') + "\u2026, Linux"},
        DetailsCase{"CutBetweenCharactersNeverInsideOne",
                    {{"os", std::string(58, 'a') + "\u00e9\U0001F1EE\U0001F1F3" + std::string(100, 'b')}},
                    std::string(58, 'a') + "\u00e9\U0001F1EE\U0001F1F3\u2026"},
        DetailsCase{"ByteBoundOnOneHugeCharacter", {{"os", "e" + [] {
                                                    std::string marks;
                                                    // Each accent takes two bytes in UTF-8, so this one
                                                    // visible character runs to 10,001 bytes. It passes
                                                    // the limit on characters but not the one on bytes,
                                                    // and since it cannot be split, only the ellipsis is
                                                    // left.
                                                    for (int each = 0; each < 5000; ++each) marks += "\u0301";
                                                    return marks;
                                                  }()}},
                    "\u2026"},
        DetailsCase{"SixtyCharactersStayWhole", {{"os", std::string(60, 'z')}}, std::string(60, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

// Text a sign-in request's sender or an alert's push wrote, as the approval card and the Alerts
// tab show it: on one line, without what a person cannot see or what turns the text around.
struct OutsideTextCase {
  const char* name;
  std::string sent;
  std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const OutsideTextCase& each, std::ostream* out) { *out << each.name; }

class OutsideTextTest : public PushVerifyScreenTest, public ::testing::WithParamInterface<OutsideTextCase> {};

TEST_P(OutsideTextTest, TheCardAndTheAlertsTabShowItOnOneLine) {
  // The os part is used because it is shown without added capitals, and with no city or browser
  // the details line is that text alone.
  const auto screen = showPush({{"kuid", "1001"}, {"tokenid", "t-1"}, {"os", GetParam().sent}});
  ASSERT_TRUE(screen);
  EXPECT_EQ(text(screen, "labelDetails"), GetParam().shown);

  // The same text goes in as the location of a sign-in alert. The list is replaced, so this alert
  // is the only one the tab has to show for the account.
  editAccount("1001", [sent = GetParam().sent](keyvant::PVUser& user) {
    auto alert = std::make_shared<keyvant::UserNotifications>();
    alert->type = keyvant::NotificationType::SigninAlert;
    alert->location = sent;
    user.notifications = std::vector{alert};
  });
  keyvant::PVUIUtil::shared()->showNotificationScreen();
  // The tab is found by its name in the rendered window. It is rendered again after settling, so
  // that the search below sees the finished content.
  ASSERT_TRUE(pumpUntil([] {
    return platform::ui::ScreenRenderer::renderKeyWindow().find("PVNotificationsViewController") != std::string::npos;
  }));
  settle();
  const auto alerts = platform::ui::ScreenRenderer::renderKeyWindow();
  // The closing quote and line end are part of the search, so the label must hold exactly this
  // text on one line. A leftover character at either end would fail.
  EXPECT_NE(alerts.find("Label \"" + GetParam().shown + "\"\n"), std::string::npos) << alerts;
}

// A line break and the blanks around it shrink to one blank, but a double blank without a break
// stays: "Mac  OS" is unchanged. Zero-width joiners stay between two visible characters, where
// emoji, Sinhala and Persian need them, and go beside blanks or at the ends. Tag characters stay
// only in a complete flag sequence, from the black flag to the cancel tag U+E007F; a flag without
// that end loses its tags and remains a plain flag.
INSTANTIATE_TEST_SUITE_P(
    Texts, OutsideTextTest,
    ::testing::Values(OutsideTextCase{"LineBreaksBecomeOneBlank", "Mac\n\nThis is you", "Mac This is you"},
                      OutsideTextCase{"SeparatorsAndTabsBecomeBlanks", "Mac\u2028\u2029This\tis\r\nyou",
                                      "Mac This is you"},
                      OutsideTextCase{"BreaksAtTheEndsGo", "\r\nMac OS\n", "Mac OS"},
                      OutsideTextCase{"FormatCharactersGo", "Ma\u061Cc\u200B\uFEFF\u00ADOS\u2060", "MacOS"},
                      OutsideTextCase{"DirectionTurnsGo", "\u202eMac\u202c\u200e\u2066OS\u2069\u200f", "MacOS"},
                      OutsideTextCase{"ControlsGo", "\x1bMac\x7f\u009fOS", "MacOS"},
                      OutsideTextCase{"JoinersStayInTheEmojiAndTheWordTheyJoin",
                                      "\U0001F469\u200D\U0001F4BB Ma\u200Cc", "\U0001F469\u200D\U0001F4BB Ma\u200Cc"},
                      OutsideTextCase{"SinhalaKeepsItsJoiner", "\u0D9A\u0DCA\u200D\u0DBA", "\u0D9A\u0DCA\u200D\u0DBA"},
                      OutsideTextCase{"PersianKeepsItsNonJoiner", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
                                      "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
                      OutsideTextCase{"JoinersBesideBlanksOrAtTheEndsGo", "\u200DMac\u200C \u200DOS\u200C\u200D",
                                      "Mac OS"},
                      OutsideTextCase{"AFlagKeepsItsTags",
                                      "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F Pune",
                                      "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F Pune"},
                      OutsideTextCase{"TagsOutsideAWholeFlagGo",
                                      "Mac\U000E0067\U000E007F \U0001F3F4\U000E0067\U000E0062 OS\U000E007F",
                                      "Mac \U0001F3F4 OS"},
                      OutsideTextCase{"ABreakAndItsBlanksBecomeOneBlank", "Mac  \n  This \r\n\t is \u2028", "Mac This is"},
                      OutsideTextCase{"BlanksWithoutABreakStay", "Mac  OS", "Mac  OS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushVerifyScreenTest, TheAccountLineNamesTheAccountOrTheOtherServicesLabel) {
  editAccount("2002", [](keyvant::PVUser& user) { user.userEmail.reset(); });
  EXPECT_EQ(text(showPush(pushRequest("2002", "t-1")), "labelEmail"), "Request from");
  // For another service the label is shown as sent, capitals included, and not the stored entry's
  // spelling.
  EXPECT_EQ(text(showPush(serviceRequest("1001"), true), "labelEmail"), "ASHA@mail.test");
  auto withoutLabel = serviceRequest("1001");
  withoutLabel.erase("label");
  // Without a label the line is empty. The "Request from" fallback belongs to requests for saved
  // accounts.
  EXPECT_EQ(text(showPush(withoutLabel, true), "labelEmail"), "");
}

TEST_F(PushVerifyScreenTest, ARequestForAnAccountNotOnThisPhoneClosesTheScreenUnanswered) {
  startAttempt("1001", "t-1");
  // One request names an account that is not saved, the other names none. Both carry a valid token
  // and server, so the account alone is the reason for closing.
  for (const auto& request : {pushRequest("4242", "t-1"), Request{{"tokenid", "t-1"}, {"url", kAccounts}}}) {
    const auto screen = showPush(request);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(pumpUntil([&] { return !isShown(screen); }));
    EXPECT_FALSE(screen->thisUser);
  }
  settle();
  EXPECT_EQ(answersSent(), 0u);
  // The screen closes by itself here and does not report completion, unlike after an answer.
  EXPECT_EQ(completions, 0);
}

// A push request.

TEST_F(PushVerifyScreenTest, AllowApprovesTheNamedAccountsRequestThenAsksForAReviewOnce) {
  startAttempt("2002", "t-1");
  const auto screen = showPush(pushRequest("2002", "t-1"));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(screen->outlet("buttonAllowSignin")));
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  // Pumping stops at the first completion. Settling afterwards gives a second completion or review
  // prompt the chance to show up in the counts below.
  settle();
  const auto answer = attempt("t-1");
  EXPECT_EQ(answer->status, 1);
  // An answer from the push card carries modePref 0, for approval and denial alike.
  EXPECT_EQ(answer->modePref, 0);
  EXPECT_EQ(answer->answeringDevice, "dt-2002");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(reviews->reviewPrompts, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{Localized::string("PV_MFA_verify_alert_approve")});
  EXPECT_FALSE(overlayShown());
}

TEST_F(PushVerifyScreenTest, AnAccountThatAsksForTheOwnerCheckSendsNothingUntilItPasses) {
  editAccount("1001", [](keyvant::PVUser& user) { user.isBiometric = true; });
  ownerAnswersWhenAsked();
  startAttempt("1001", "t-1");
  const auto screen = showPush(pushRequest("1001", "t-1"));
  screen->allowSignin();
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  // Cancelling leaves the request unanswered and the card up, so Allow can be tapped again.
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::cancel));
  settle();
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_TRUE(isShown(screen));

  screen->allowSignin();
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  // The second prompt is open and nothing has been sent: passing the check is what releases the
  // answer.
  EXPECT_EQ(answersSent(), 0u);
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  EXPECT_EQ(attempt("t-1")->status, 1);
}

TEST_F(PushVerifyScreenTest, DenyAsksNoOwnerCheckAndEndsTheScreen) {
  // The owner check is switched on so that its absence during the denial shows something. Only
  // approving needs the owner.
  editAccount("2002", [](keyvant::PVUser& user) { user.isBiometric = true; });
  ownerAnswersWhenAsked();
  startAttempt("2002", "t-1");
  const auto screen = showPush(pushRequest("2002", "t-1"));
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(screen->outlet("buttonDeny")));
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  settle();
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  const auto answer = attempt("t-1");
  // A denial is recorded as 0, which differs from the unset status of an attempt nobody has
  // answered.
  EXPECT_EQ(answer->status, 0);
  EXPECT_EQ(answer->modePref, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(reviews->reviewPrompts, 0);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{Localized::string("PV_MFA_verify_alert_deny")});
}

TEST_F(PushVerifyScreenTest, ARequestMissingItsTokenOrServerSendsNothing) {
  startAttempt("1001", "t-1");
  // The kuid is left in place, since without it the screen would close at once and the two buttons
  // could not be tried.
  for (const auto* missing : {"tokenid", "url"}) {
    auto request = pushRequest("1001", "t-1");
    request.erase(missing);
    const auto screen = showPush(request);
    screen->allowSignin();
    screen->deny();
    settle();
    // Both buttons do nothing at all: no alert, no toast, and the card stays.
    EXPECT_TRUE(isShown(screen)) << missing;
    EXPECT_FALSE(alertOver(screen)) << missing;
  }
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(toastTexts().empty());
}

// What cannot be answered: refused by the server, or never sent.

enum class Failure { expired, noDeviceRecord };

struct FailureCase {
  const char* name;
  // The two values stand for the two places an answer can fail: expired is refused by the server,
  // noDeviceRecord stops on the phone before sending.
  Failure failure;
  std::string message;
};

class FailedAnswerTest : public PushVerifyScreenTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // 2002's attempt "t-1", which cannot be answered.
  void arrange() {
    // The attempt comes first: its lifetime has to begin before the clock is moved.
    startAttempt("2002", "t-1");
    if (GetParam().failure == Failure::expired) {
      // Moving the clock by exactly the lifetime is enough to expire the attempt.
      clock->advance(std::chrono::milliseconds(localkelo::SignInAttempts::kLifetimeMilliseconds));
    } else {
      editAccount("2002", [](keyvant::PVUser& user) { user.device = nullptr; });
    }
  }
};

TEST_P(FailedAnswerTest, AnApprovalShowsTheAlertWhoseOKEndsTheScreen) {
  arrange();
  const auto screen = showPush(pushRequest("2002", "t-1"));
  screen->allowSignin();
  // A failed approval waits for the person. The alert comes up over the card, and the screen does
  // not complete until OK is tapped.
  ASSERT_TRUE(pumpUntil([&] { return alertOver(screen) != nullptr; }));
  settle();
  const auto alert = alertOver(screen);
  EXPECT_FALSE(alert->title());
  EXPECT_EQ(alert->message(), GetParam().message);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(overlayShown());
  tapOK();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(reviews->reviewPrompts, 0);
  // The message appears in the alert alone, with no toast repeating it.
  EXPECT_TRUE(toastTexts().empty());
}

TEST_P(FailedAnswerTest, ADenialShowsTheErrorToastAndEndsTheScreen) {
  arrange();
  const auto screen = showPush(pushRequest("2002", "t-1"));
  screen->deny();
  // A failed denial does not wait: the message goes out as a toast and the screen ends at once,
  // with no alert.
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  settle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{GetParam().message});
  EXPECT_FALSE(alertOver(screen));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedAnswerTest,
    ::testing::Values(FailureCase{"Expired", Failure::expired, "This sign-in request has expired"},
                      FailureCase{"NoDeviceRecord", Failure::noDeviceRecord,
                                  "No device is registered for the account"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushVerifyScreenTest, AnAnswerAddressedToAForeignServerIsNotSentAndSaysSo) {
  startAttempt("2002", "t-1");
  auto request = pushRequest("2002", "t-1");
  // The search server is running and would record a request, so its empty log below proves that
  // nothing was sent to it.
  request["url"] = kelo.search().baseURL();
  const auto approval = showPush(request);
  approval->allowSignin();
  ASSERT_TRUE(pumpUntil([&] { return alertOver(approval) != nullptr; }));
  EXPECT_EQ(alertOver(approval)->message(), "The sign-in request names an unknown server");

  // The alert's OK was not tapped, so completions is still 0 and the wait below can only be met by
  // the denial.
  const auto denial = showPush(request);
  denial->deny();
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{"The sign-in request names an unknown server"});
  settle();
  EXPECT_TRUE(kelo.search().requests().empty());
  EXPECT_EQ(answersSent(), 0u);
}

// Another service's request.

TEST_F(PushVerifyScreenTest, AnotherServicesApprovalSendsItsEntrysCodeForTheCurrentAccountAndCloses) {
  storeServiceEntry();
  startAttempt("1001", "t-svc", localkelo::ServiceEntry{"Mail", "asha@mail.test", kServiceSecret});
  // The request names 2002; the answer goes for the current account all the same.
  const auto screen = showPush(serviceRequest("2002"), true);
  // Worked out from the same secret the entry holds, so the code the server receives can be
  // compared exactly.
  const auto code = *keyvant::OTPGenerator::totpNow(kServiceSecret);
  screen->allowSignin();
  ASSERT_TRUE(pumpUntil([&] { return !isShown(screen); }));
  settle();
  const auto answer = attempt("t-svc");
  EXPECT_EQ(answer->totpCode, code);
  // The device is that of 1001, the current account, although the request names 2002.
  EXPECT_EQ(answer->answeringDevice, "dt-1001");
  EXPECT_EQ(toastTexts(), std::vector<std::string>{Localized::string("PV_MFA_verify_alert_approve")});
  // Another service's approval closes the card without reporting completion, and it asks for no
  // review.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(reviews->reviewPrompts, 0);
}

TEST_F(PushVerifyScreenTest, AnotherServicesRequestWithoutAMatchingEntryDoesNothing) {
  // The server knows the service, but the phone has no entry for it, so there is no secret to make
  // a code from. Allow then does nothing and the card stays.
  startAttempt("1001", "t-svc", localkelo::ServiceEntry{"Mail", "asha@mail.test", kServiceSecret});
  const auto screen = showPush(serviceRequest("1001"), true);
  screen->allowSignin();
  settle();
  EXPECT_TRUE(isShown(screen));
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_FALSE(overlayShown());
}

TEST_F(PushVerifyScreenTest, AnotherServicesApprovalThatFailsToastsTheErrorAndCloses) {
  storeServiceEntry();
  // The entry is found and only the device is missing. No attempt is started, as the answer does
  // not get as far as the server.
  editAccount("1001", [](keyvant::PVUser& user) { user.device = nullptr; });
  const auto notSent = showPush(serviceRequest("1001"), true);
  notSent->allowSignin();
  ASSERT_TRUE(pumpUntil([&] { return !isShown(notSent); }));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"No device is registered for the account"});
  settle();
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_EQ(completions, 0);
}

// Another service's approval the server failed on leaves the card to answer again; its decision
// closes it.
TEST_F(PushVerifyScreenTest, AnotherServicesApprovalTheServerFailedOnKeepsTheCard) {
  storeServiceEntry();
  startAttempt("1001", "t-svc", localkelo::ServiceEntry{"Mail", "asha@mail.test", kServiceSecret});
  // Two replies are queued for the current account's device, a 500 and then a 400. The first keeps
  // the card for another try, and the second is a decision that closes it.
  kelo.accounts().answerNext("PUT", "/api/v1/account/self/user/self/device/dt-1001/pushstatus",
                             {localkelo::AccountsReplies::errorList(500, "Z500", "Something went wrong"),
                              localkelo::AccountsReplies::errorList(400, "Z400", "This sign-in was already answered")});
  const auto screen = showPush(serviceRequest("1001"), true);
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title("Allow")));
  ASSERT_TRUE(pumpUntil([&] { return toastTexts() == std::vector<std::string>{"Something went wrong"}; }));
  settle();
  EXPECT_TRUE(isShown(screen));

  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title("Allow")));
  ASSERT_TRUE(pumpUntil([&] { return !isShown(screen); }));
  const auto toasts = toastTexts();
  // Searches among the toasts, so the check holds whether or not the first message is still
  // showing.
  EXPECT_NE(std::ranges::find(toasts, "This sign-in was already answered"), toasts.end());
  // The second tap sent a fresh answer, so the failed first one did not block it.
  EXPECT_EQ(answersSent(), 2u);
  EXPECT_EQ(completions, 0);
}

// A browser link opened in the app.

TEST_F(PushVerifyScreenTest, ALinkIsApprovedAsItLoadsAsAQRApproval) {
  startAttempt("2002", "t-link");
  const auto screen = showLink(kLinkOf2002);
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  settle();
  const auto answer = attempt("t-link");
  EXPECT_EQ(answer->status, 1);
  // A link counts as a scanned code and not as a push, hence 1.
  EXPECT_EQ(answer->modePref, 1);
  EXPECT_EQ(answer->answeringDevice, "dt-2002");
  EXPECT_EQ(text(screen, "labelEmail"), "2002@kelo.test");
  // A link carries only code, url and kuid. With no city, browser or system to show, the line is
  // hidden.
  EXPECT_TRUE(label(screen, "labelDetails")->isHidden());
  EXPECT_EQ(completions, 1);
  // A link approval does not ask for a review, unlike one made on the push card.
  EXPECT_EQ(reviews->reviewPrompts, 0);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{Localized::string("PV_MFA_verify_alert_approve")});
}

TEST_F(PushVerifyScreenTest, ALinkWaitsForTheOwnerCheckItsAccountAsksFor) {
  editAccount("2002", [](keyvant::PVUser& user) { user.isBiometric = true; });
  ownerAnswersWhenAsked();
  startAttempt("2002", "t-link");
  showLink(kLinkOf2002);
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  // Loading alone starts the owner check, but the answer is held back until the check passes.
  EXPECT_EQ(answersSent(), 0u);
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  EXPECT_EQ(attempt("t-link")->status, 1);
}

TEST_F(PushVerifyScreenTest, ALinkThatCannotBeSentShowsTheAlert) {
  startAttempt("2002", "t-link");
  // The token and account are good; only the server is wrong. The failure takes the same path as
  // Allow on a card: an alert first, and completion after OK.
  const auto foreign = showLink("kkvmdm://signin?code=t-link&url=" + kelo.search().baseURL() + "&kuid=2002");
  ASSERT_TRUE(pumpUntil([&] { return alertOver(foreign) != nullptr; }));
  EXPECT_EQ(alertOver(foreign)->message(), "The sign-in request names an unknown server");
  EXPECT_EQ(completions, 0);
  tapOK();
  EXPECT_EQ(completions, 1);
  settle();
  EXPECT_TRUE(kelo.search().requests().empty());
  EXPECT_EQ(answersSent(), 0u);
}

TEST_F(PushVerifyScreenTest, ALinkForAnAccountNotOnThisPhoneSaysSoAndStays) {
  // An unknown account in a link keeps the screen open with a toast, whereas the same kuid in a
  // push closes it.
  const auto screen = showLink("kkvmdm://signin?code=t-link&url=" + kAccounts + "&kuid=4242");
  settle();
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Invalid user"});
  screen->allowSignin();
  settle();
  // Allow adds its own message to the one from loading; nothing is sent in either case.
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Invalid user", "User does not exist"}));
  EXPECT_TRUE(isShown(screen));
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_EQ(completions, 0);
}

TEST_F(PushVerifyScreenTest, DenyOnALinkOnlyEndsTheScreen) {
  // An unknown account is used so that loading sends nothing and leaves the screen up for Deny.
  const auto screen = showLink("kkvmdm://signin?code=t-link&url=" + kAccounts + "&kuid=4242");
  settle();
  screen->deny();
  settle();
  // Deny on a link ends the screen without telling the server, in contrast to Deny on a push.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(answersSent(), 0u);
}

TEST_F(PushVerifyScreenTest, ALinkWithoutItsThreeValuesDoesNothingAtLoadOrOnAllow) {
  startAttempt("2002", "t-link");
  // In order, the links lack url and kuid, code (named "token" here), url, and kuid. The last
  // differs from a scanned text on the options screen, where a missing kuid means the current
  // account.
  for (const auto& link : std::vector<std::string>{"kkvmdm://signin?code=t-link", "kkvmdm://signin?token=t-link&url=" + kAccounts + "&kuid=2002",
                                 "kkvmdm://signin?code=t-link&kuid=2002", "kkvmdm://signin?code=t-link&url=" + kAccounts}) {
    const auto screen = showLink(link);
    screen->allowSignin();
    settle();
    EXPECT_TRUE(isShown(screen)) << link;
  }
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace approvaltest
