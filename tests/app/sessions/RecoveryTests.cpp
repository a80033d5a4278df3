/*
 * Walks through the setup of account recovery: the overview, the entry of a backup number and the
 * check of the texted code, against a local server that records requests and texts. The helpers
 * build on each other: openOverview() creates the navigation stack, openNumberEntry() taps on from
 * there, and sendNumber() goes as far as the verification screen. Later steps read the stack from
 * the fixture, so openOverview() has to run first. Tables cover the account's flags, the number
 * formats and the server's replies, and the last test checks what reaches the console.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVBackupOTPViewController.h"
#include "app/PVBackupPhoneViewController.h"
#include "app/PVOTPField.h"
#include "app/PVRecoveryViewController.h"
#include "app/PVUIUtil.h"
#include "app/RoundedButton.h"
#include "app/UIStoryboardExtension.h"
#include "app/Authenticator/PVPassphraseViewController.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Locale.h"
#include "platform/phonenumbers/PhoneNumberTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/signout/SignOutFixture.h"
#include "tests/support/ShownView.h"

namespace signouttest {
namespace {

using keyvant::PVBackupOTPViewController;
using keyvant::PVBackupPhoneViewController;
using keyvant::PVRecoveryViewController;
namespace ui = platform::ui;

// Serves both to look up recorded requests and to replace the server's handler. The verification
// request goes to this path with the encrypted number appended.
const std::string kNumbers = kSelf + "/mfamobile";

class RecoveryTest : public SignOutFixture {
 protected:
  void SetUp() override {
    // Numbers typed without a country prefix are read in the region of this locale, so it is set
    // before any screen opens.
    platform::Locale::setCurrentIdentifier("en_US");
    signInAccount("1001");
  }
  // The locale is global to the process and would otherwise carry over into later tests.
  ~RecoveryTest() override { platform::Locale::reset(); }

  // Takes optionals because an account may lack a flag altogether, which the overview must treat
  // like false.
  void setFlags(std::optional<bool> hasBackupNumber, std::optional<bool> hasPassphrase) {
    editAccount("1001", [&](keyvant::PVUser& user) {
      user.hasBackupNumber = hasBackupNumber;
      user.hasPassphrase = hasPassphrase;
    });
  }

  // The overview in its navigation stack, presented as home presents it.
  std::shared_ptr<PVRecoveryViewController> openOverview() {
    stack = keyvant::UIStoryboardExtension::instantiate<ui::NavigationController>("PVRecoveryViewController_N");
    appRoot()->present(stack, false);
    drainMain();
    // The overview is the root of the stack, so it can be had this way even if it has already
    // dismissed itself.
    return std::dynamic_pointer_cast<PVRecoveryViewController>(stack->viewControllers().front());
  }

  // Waits until the top screen is of the wanted class and returns null if that does not happen in
  // time, so callers check the result. The second cast comes after draining, so it reports the
  // screen that is on top then.
  template <class Screen>
  std::shared_ptr<Screen> waitForTop() {
    pumpUntil([this] { return std::dynamic_pointer_cast<Screen>(stack->topViewController()) != nullptr; });
    drainMain();
    return std::dynamic_pointer_cast<Screen>(stack->topViewController());
  }

  std::shared_ptr<PVBackupPhoneViewController> openNumberEntry() {
    const auto overview = openOverview();
    EXPECT_TRUE(screen.tap(overview->buttonEnableBackupNumber.lock()));
    return waitForTop<PVBackupPhoneViewController>();
  }

  // Types the number as the keyboard does, after whatever the field put there itself.
  static void enter(PVBackupPhoneViewController& entry, const std::string& text) {
    const auto field = entry.phoneField.lock();
    field->setText("");
    // Goes through the editing path of a key press, so the field's reactions to typing run as
    // well. The range {0, 0} is an insertion at the start of the text just emptied.
    field->replaceCharacters({0, 0}, text);
  }

  std::shared_ptr<PVBackupOTPViewController> sendNumber(const std::string& text) {
    const auto entry = openNumberEntry();
    enter(*entry, text);
    EXPECT_TRUE(testsupport::tapByName(*entry->buttonSave.lock()));
    return waitForTop<PVBackupOTPViewController>();
  }

  // The reply has come once the screen's loading overlay is gone again.
  bool overlayGone() {
    return pumpUntil([] {
      const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
      return overlay && !overlay->superview();
    });
  }

  // Puts one digit into each field and relies on the screen to pass the focus on, which it checks
  // before each digit. The caller has to focus the first field beforehand. A code shorter than the
  // row of fields leaves the rest empty, and surplus digits are ignored.
  static void typeCode(PVBackupOTPViewController& verification, const std::string& code) {
    for (std::size_t index = 0; index < code.size() && index < verification.textfieldArray.size(); ++index) {
      const auto& field = verification.textfieldArray[index];
      EXPECT_TRUE(field->isFirstResponder()) << index;
      // Inserts at the end of what the field holds, which is position 0 in an empty one.
      field->replaceCharacters({field->text().size(), 0}, code.substr(index, 1));
    }
  }

  std::string lastTextedCode() {
    const auto outbox = server().recoveryNumbers().outbox();
    if (outbox.empty()) return {};
    // The code is the last seven characters of the message, one for each digit field. The text has
    // to be at least that long, since the subtraction is unsigned. With no message sent the result
    // is empty.
    return outbox.back().text.substr(outbox.back().text.size() - 7);
  }

  // Null until openOverview() has run. It keeps the stack alive even after the overview has been
  // dismissed.
  std::shared_ptr<ui::NavigationController> stack;
};

// Each section is shown exactly when its flag is not true, and the overview goes away when neither
// section is left.
struct RecoveryFlagsCase {
  const char* name;
  std::optional<bool> hasBackupNumber;
  std::optional<bool> hasPassphrase;
  bool numberShown;
  bool passphraseShown;
  bool dismissed;
};

class RecoveryFlagsTable : public RecoveryTest, public ::testing::WithParamInterface<RecoveryFlagsCase> {};

TEST_P(RecoveryFlagsTable, ShowsWhatTheAccountLacks) {
  const auto& row = GetParam();
  setFlags(row.hasBackupNumber, row.hasPassphrase);
  const auto overview = openOverview();
  ASSERT_TRUE(overview);
  EXPECT_EQ(!overview->viewAccountRecovery.lock()->isHidden(), row.numberShown);
  EXPECT_EQ(!overview->viewKeyvantRecovery.lock()->isHidden(), row.passphraseShown);
  // Nothing presented over the root means that the overview closed itself. openOverview() has
  // already drained the queue, so that dismissal is done by now.
  EXPECT_EQ(presentedOverRoot() == nullptr, row.dismissed);
}

// Null and false are mixed on purpose: NumberOnly leaves the other flag absent, PassphraseOnly
// sets it to false, and both leave the lacking section on view.
INSTANTIATE_TEST_SUITE_P(
    Recovery, RecoveryFlagsTable,
    ::testing::Values(RecoveryFlagsCase{"Neither", std::nullopt, std::nullopt, true, true, false},
                      RecoveryFlagsCase{"BothFalse", false, false, true, true, false},
                      RecoveryFlagsCase{"NumberOnly", true, std::nullopt, false, true, false},
                      RecoveryFlagsCase{"PassphraseOnly", false, true, true, false, false},
                      RecoveryFlagsCase{"Both", true, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, TheOverviewsTextsAndItsTwoWays) {
  const auto overview = openOverview();
  EXPECT_EQ(overview->titleMFARecovery.lock()->text(), "ACCOUNT RECOVERY");
  EXPECT_EQ(overview->titleKeyvantRecovery.lock()->text(), "KEYVANT RECOVERY");
  EXPECT_EQ(overview->buttonEnableBackupNumber.lock()->title(), "Set up");
  EXPECT_EQ(overview->buttonEnablePassphrase.lock()->title(), "Set up");
  EXPECT_TRUE(stack->navigationBar()->backgroundImage());

  ASSERT_TRUE(screen.tap(overview->buttonEnablePassphrase.lock()));
  EXPECT_TRUE(waitForTop<keyvant::PVPassphraseViewController>());
  // The overview has to be on top again before its second button can be tapped.
  stack->popViewController(false);
  drainMain();
  ASSERT_TRUE(screen.tap(overview->buttonEnableBackupNumber.lock()));
  EXPECT_TRUE(waitForTop<PVBackupPhoneViewController>());
  // The passphrase way is taken first, so 92 precedes 91. Comparing the whole list also rules out
  // an event for going back.
  EXPECT_EQ(events->events, (std::vector<int>{92, 91}));
}

TEST_F(RecoveryTest, TheNumberEntryEnablesSaveOnlyWithText) {
  const auto entry = openNumberEntry();
  ASSERT_TRUE(entry);
  const auto field = entry->phoneField.lock();
  const auto save = entry->buttonSave.lock();
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(entry->labelTitle.lock()->text(), "BACKUP MOBILE NUMBER");
  EXPECT_EQ(field->placeholder(), "Mobile number");
  EXPECT_TRUE(field->withFlag() && field->withPrefix() && field->withExamplePlaceholder());
  // The dimmed look and the refusal of taps are separate properties, so each is checked.
  EXPECT_DOUBLE_EQ(save->alpha(), 0.3);
  EXPECT_FALSE(save->isUserInteractionEnabled());
  // A single digit is no valid number, yet it enables the button: only the presence of text counts
  // here, and validity is judged on saving.
  enter(*entry, "2");
  EXPECT_DOUBLE_EQ(save->alpha(), 1.0);
  EXPECT_TRUE(save->isUserInteractionEnabled());
  // Removes the only character, which must dim the button again.
  field->deleteBackward();
  EXPECT_DOUBLE_EQ(save->alpha(), 0.3);
}

// An absent mobile marks a text that must be rejected. Where it is present the region must be too,
// because both are dereferenced for the expected body.
struct NumberEntryCase {
  const char* name;
  const char* text;
  std::optional<std::string> mobile;
  std::optional<std::string> region;
};

class NumberEntryTable : public RecoveryTest, public ::testing::WithParamInterface<NumberEntryCase> {};

TEST_P(NumberEntryTable, SendsTheNationalNumberOrTellsItIsNotValid) {
  const auto& row = GetParam();
  const auto entry = openNumberEntry();
  ASSERT_TRUE(entry);
  enter(*entry, row.text);
  // Called directly and not through a tap, since the button takes no taps while the field is empty
  // and the Empty case still has to reach the check.
  entry->save();
  if (!row.mobile) {
    drainMain();
    // The rejection happens on the device: nothing is sent, so there is no reply to wait for and
    // draining the queue is enough.
    EXPECT_TRUE(requestsTo(kNumbers).empty());
    EXPECT_EQ(entry->labelError.lock()->text(), "Enter a valid mobile number");
    EXPECT_TRUE(toastShows("Enter a valid mobile number"));
    return;
  }
  ASSERT_TRUE(waitForTop<PVBackupOTPViewController>());
  const auto request = requestsTo(kNumbers).at(0);
  EXPECT_EQ(request.method, "POST");
  // The JSON library turns a braced list of pairs that start with text into an object, so this
  // builds an object nested under mfamobile. Comparing parsed values makes the order of keys
  // irrelevant.
  EXPECT_EQ(nlohmann::json::parse(request.body),
            (nlohmann::json{{"mfamobile", {{"mobile", *row.mobile}, {"countrycode", *row.region}}}}));
}

// Punctuation and country prefix are dropped: (201) 555-0123 becomes 2015550123 with US taken from
// the locale, and +44 7400 123456 becomes 7400123456 with GB taken from the prefix. The Italian
// case keeps its leading zero, 0212345678, because there it is part of the national number and
// would be lost if the number passed through an integer. 12345 is too short to be valid.
INSTANTIATE_TEST_SUITE_P(
    Recovery, NumberEntryTable,
    ::testing::Values(NumberEntryCase{"Local", "(201) 555-0123", "2015550123", "US"},
                      NumberEntryCase{"International", "+44 7400 123456", "7400123456", "GB"},
                      NumberEntryCase{"ItalianLeadingZero", "+39 02 1234 5678", "0212345678", "IT"},
                      NumberEntryCase{"Invalid", "12345", std::nullopt, std::nullopt},
                      NumberEntryCase{"Empty", "", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The body is sent back as it stands in answer to the posted number. The digest is the one
// expected on the verification screen, and it is absent where that screen must not open.
struct PendingReplyCase {
  const char* name;
  const char* body;
  bool opensVerification;
  std::optional<std::string> digest;
};

class PendingReplyTable : public RecoveryTest, public ::testing::WithParamInterface<PendingReplyCase> {};

TEST_P(PendingReplyTable, OpensTheVerificationOnlyForAUsableReply) {
  const auto& row = GetParam();
  // Takes the place of the server's own answer, so it has to be set before the number is sent. The
  // body is captured as a string of its own because the handler runs later, when the request
  // arrives.
  kelo.accounts().handle("POST", kNumbers, [body = std::string(row.body)](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.body = body;
    return response;
  });
  const auto entry = openNumberEntry();
  enter(*entry, "2015550123");
  entry->save();
  // First the request must have arrived. Only then does a detached overlay mean that this
  // request's reply has been dealt with.
  pumpUntil([this] { return !requestsTo(kNumbers).empty(); });
  drainMain();
  if (!row.opensVerification) {
    ASSERT_TRUE(overlayGone());
    drainMain();
    EXPECT_EQ(stack->topViewController(), entry);
    // A number pending without what its verification sends back cannot be verified: said so.
    EXPECT_EQ(entry->labelError.lock()->text(),
              "The data couldn't be read because it isn't in the correct format.");
    // The typed number must survive the failure, so that it can be sent again without retyping.
    EXPECT_EQ(entry->phoneField.lock()->text(), "2015550123");
    return;
  }
  const auto verification = waitForTop<PVBackupOTPViewController>();
  ASSERT_TRUE(verification);
  EXPECT_EQ(verification->digest, row.digest);
  // This value comes from the reply, while the number and the region below are carried over from
  // the entry screen. The reply does not contain them.
  EXPECT_EQ(verification->encryptedMobile, "enc+1=");
  EXPECT_EQ(verification->mobileNumber, "2015550123");
  EXPECT_EQ(verification->countryCode, "US");
  EXPECT_EQ(verification->labelSubtitle.lock()->text(), "We texted a seven-digit code to 2015550123");
}

// Both the encrypted number and the digest are required, and each must be text. A numeric digest
// such as 5 counts as unusable just like an absent one, and so does a reply without the mfamobile
// object.
INSTANTIATE_TEST_SUITE_P(
    Recovery, PendingReplyTable,
    ::testing::Values(PendingReplyCase{"Good", R"({"mfamobile":{"encryptedMobile":"enc+1=","digest":"dg"}})", true, "dg"},
        PendingReplyCase{"NoDigest", R"({"mfamobile":{"encryptedMobile":"enc+1="}})", false, std::nullopt},
        PendingReplyCase{"NoNumber", R"({"mfamobile":{"digest":"dg"}})", false, std::nullopt},
                      PendingReplyCase{"NonText", R"({"mfamobile":{"encryptedMobile":"enc+1=","digest":5}})", false,
                                       std::nullopt},
                      PendingReplyCase{"NoObject", R"({"status_code":201})", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, AServerErrorShowsItsTextTwiceAndKeepsTheNumber) {
  // Set up before the entry is saved, so that the first request already meets the refusal. The
  // same text must then appear in the error label and in a toast.
  failOnServer("POST", kNumbers, 400, "Number refused");
  const auto entry = openNumberEntry();
  enter(*entry, "2015550123");
  ASSERT_TRUE(testsupport::tapByName(*entry->buttonSave.lock()));
  ASSERT_TRUE(overlayGone());
  EXPECT_EQ(entry->labelError.lock()->text(), "Number refused");
  EXPECT_TRUE(toastShows("Number refused"));
  EXPECT_EQ(entry->phoneField.lock()->text(), "2015550123");
  EXPECT_EQ(stack->topViewController(), entry);
}

TEST_F(RecoveryTest, TheDigitFieldsMoveTheFocusAlong) {
  const auto verification = sendNumber("2015550123");
  ASSERT_TRUE(verification);
  auto& fields = verification->textfieldArray;
  ASSERT_EQ(fields.size(), 7u);
  // The array must follow the order of the outlets, since focus and typing walk through it by
  // index. An exchanged pair would mix up the digits of the code.
  const std::array outlets = {verification->field1, verification->field2, verification->field3, verification->field4,
                              verification->field5, verification->field6, verification->field7};
  for (std::size_t index = 0; index < outlets.size(); ++index) EXPECT_EQ(outlets[index].lock(), fields[index]) << index;
  const auto submit = verification->buttonSubmit.lock();
  EXPECT_DOUBLE_EQ(submit->alpha(), 0.3);
  // typeCode() starts from a focused first field and does not set the focus itself.
  ASSERT_TRUE(fields[0]->becomeFirstResponder());
  typeCode(*verification, "123");
  // Three digits fill the fields 0 to 2, so the focus waits in field 3, which is still empty.
  EXPECT_TRUE(fields[3]->isFirstResponder());
  // A filled field takes nothing more; deleting always works.
  EXPECT_FALSE(fields[2]->replaceCharacters({1, 0}, "9"));
  // Backspace in an empty field goes back without deleting.
  fields[3]->deleteBackward();
  EXPECT_TRUE(fields[2]->isFirstResponder());
  EXPECT_EQ(fields[2]->text(), "3");
  ASSERT_TRUE(fields[0]->becomeFirstResponder());
  // This field holds the 1 typed above, so the first backspace deletes it. Only the next one meets
  // an empty field.
  fields[0]->deleteBackward();
  EXPECT_EQ(fields[0]->text(), "");
  // In the first field it does nothing.
  fields[0]->deleteBackward();
  EXPECT_TRUE(fields[0]->isFirstResponder());
  // A pasted text stays whole in its field and moves nothing.
  EXPECT_TRUE(fields[0]->replaceCharacters({0, 0}, "1234567"));
  EXPECT_TRUE(fields[0]->isFirstResponder());
  // With seven characters in field 0, neither the paste nor this action moves the focus, and
  // Submit stays dimmed although a field holds text.
  verification->nextButtonAction();
  EXPECT_TRUE(fields[0]->isFirstResponder());
  EXPECT_DOUBLE_EQ(submit->alpha(), 0.3);
  // The return key enables Submit as soon as any field holds text.
  EXPECT_TRUE(fields[0]->pressReturn());
  EXPECT_DOUBLE_EQ(submit->alpha(), 1.0);
}

// The verification is pushed under the stack's bar: everything it shows lies below the bar.
TEST_F(RecoveryTest, TheVerificationLiesBelowTheBar) {
  const auto verification = sendNumber("2015550123");
  ASSERT_TRUE(verification);
  // Bar and fields have different superviews, so their positions are comparable only in window
  // coordinates.
  const double barBottom = stack->navigationBar()->frameInWindow().maxY();
  const std::vector<std::shared_ptr<ui::View>> shown = {
      verification->labelHeading.lock(), verification->labelTitle.lock(), verification->labelSubtitle.lock(),
      verification->textfieldArray.front(), verification->buttonSubmit.lock()};
  // Touching the bar's lower edge is allowed, overlapping it is not.
  for (const auto& view : shown) EXPECT_GE(view->frameInWindow().minY(), barBottom) << view->frame().minY();
  EXPECT_TRUE(screen.find(ui::ViewQuery::text(verification->labelHeading.lock()->text().value_or(""))));
}

TEST_F(RecoveryTest, TheTextedCodeVerifiesTheNumberAndReturnsToTheOverview) {
  const auto verification = sendNumber("2015550123");
  ASSERT_TRUE(verification);
  // Taken before the code is sent, to check later that the stack returns to this very screen and
  // not to a new one.
  const auto overview = std::dynamic_pointer_cast<PVRecoveryViewController>(stack->viewControllers().front());
  const auto outbox = server().recoveryNumbers().outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0].number, "2015550123");
  ASSERT_TRUE(verification->textfieldArray[0]->becomeFirstResponder());
  // Seven digits for seven fields. After the last one there is no next field, so the focus is
  // given up and Submit becomes enabled without the return key.
  typeCode(*verification, lastTextedCode());
  EXPECT_FALSE(verification->textfieldArray[6]->isFirstResponder());
  EXPECT_DOUBLE_EQ(verification->buttonSubmit.lock()->alpha(), 1.0);
  ASSERT_TRUE(testsupport::tapByName(*verification->buttonSubmit.lock()));
  // The return to the overview follows the server's reply, so it is waited for. The stored flag
  // and the toast are read only afterwards.
  ASSERT_TRUE(pumpUntil([&] { return stack->topViewController() == overview; }));
  drainMain();
  EXPECT_TRUE(stored("1001")->hasBackupNumber.value_or(false));
  EXPECT_TRUE(toastShows("Your backup mobile number is verified"));
  // The overview was created while the flag was unset, so it must update itself when it comes back
  // into view.
  EXPECT_TRUE(overview->viewAccountRecovery.lock()->isHidden());
  EXPECT_EQ(server().recoveryNumbers().verified("1001").size(), 1u);
  // 91 comes from opening the number entry, 93 is added on the way through the verification.
  EXPECT_EQ(events->events, (std::vector<int>{91, 93}));
  // The encrypted number from the first reply is the last part of the path, and the code travels
  // in the body.
  const auto put = requestsTo("PUT", kNumbers + "/" + verification->encryptedMobile.value());
  ASSERT_EQ(put.size(), 1u);
  // Compared as text, so a code that starts with zeros has to arrive with all of its digits.
  EXPECT_EQ(nlohmann::json::parse(put[0].body)["mfamobile"]["code"], lastTextedCode());
  // The account is refreshed from the server.
  EXPECT_TRUE(pumpUntil([this] {
    for (const auto& request : kelo.accounts().requests())
      if (request.path.ends_with("/launchsync")) return true;
    return false;
  }));
}

TEST_F(RecoveryTest, AWrongCodeKeepsTheDigitsAndResendTextsANewOne) {
  const auto verification = sendNumber("2015550123");
  ASSERT_TRUE(verification);
  const auto first = lastTextedCode();
  ASSERT_TRUE(verification->textfieldArray[0]->becomeFirstResponder());
  // The server picks the code, so a fixed wrong one could happen to be right. If the real code is
  // 0000000, the ones are typed instead.
  typeCode(*verification, first == "0000000" ? "1111111" : "0000000");
  ASSERT_TRUE(testsupport::tapByName(*verification->buttonSubmit.lock()));
  ASSERT_TRUE(overlayGone());
  EXPECT_EQ(toastTexts().size(), 1u);
  // The typed digits stay in place after the refusal, and also after the resend further down.
  EXPECT_EQ(verification->textfieldArray[0]->text().size(), 1u);
  EXPECT_EQ(stack->topViewController(), verification);
  EXPECT_FALSE(stored("1001")->hasBackupNumber.value_or(false));

  // Copied before the resend, to show that the request carries this digest and that the screen
  // still holds the same one afterwards.
  const auto digest = verification->digest;
  ASSERT_TRUE(testsupport::tapByName(*verification->buttonResend.lock()));
  ASSERT_TRUE(overlayGone());
  EXPECT_TRUE(toastShows("A new code is on its way"));
  EXPECT_EQ(server().recoveryNumbers().outbox().size(), 2u);
  // A resend is posted to the same path as the first number, so the latest recorded request is the
  // one to look at.
  EXPECT_EQ(nlohmann::json::parse(requestsTo(kNumbers).back().body)["mfamobile"]["digest"], digest.value());
  EXPECT_EQ(verification->digest, digest);
  EXPECT_EQ(verification->textfieldArray[0]->text().size(), 1u);
}

TEST_F(RecoveryTest, TheRepliesReachTheConsoleWithoutTheirDigests) {
  // Lines may be printed from other threads than the test's, so the list is filled under a lock.
  std::mutex guard;
  std::vector<std::string> lines;
  platform::Console::setSink([&](std::string_view line) {
    const std::lock_guard lock(guard);
    lines.emplace_back(line);
  });
  const auto verification = sendNumber("2015550123");
  ASSERT_TRUE(verification);
  // From here on the second text is the latest, and lastTextedCode() below picks its code.
  verification->resendOTP();
  ASSERT_TRUE(pumpUntil([this] { return toastShows("A new code is on its way"); }));
  ASSERT_TRUE(verification->textfieldArray[0]->becomeFirstResponder());
  typeCode(*verification, lastTextedCode());
  verification->save();
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Your backup mobile number is verified"); }));
  // The sink refers to local variables, and the list is read without the lock from here on, so the
  // sink is taken away first.
  platform::Console::setSink({});
  const auto digest = verification->digest.value_or("");
  // An empty string is found at position 0 of any line, so the search at the end means something
  // only with a real digest.
  ASSERT_FALSE(digest.empty());
  const auto logged = [&](const std::string& start) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
  };
  // Each of the three replies must have been logged at all, otherwise the absence of the digest
  // would prove nothing.
  for (const auto* start : {"Recovery number accepted: ", "Recovery code sent again: ", "Recovery code accepted: "}) {
    EXPECT_NE(logged(start), lines.end()) << start;
  }
  // The encrypted number is expected to stay in the line: only the digest is left out, not the
  // whole reply.
  EXPECT_NE(logged("Recovery number accepted: ")->find(verification->encryptedMobile.value()), std::string::npos);
  // Goes through everything captured, not just the three lines above, so a digest printed
  // elsewhere on the way fails too.
  for (const auto& line : lines) EXPECT_EQ(line.find(digest), std::string::npos) << line;
}

}  // namespace
}  // namespace signouttest
