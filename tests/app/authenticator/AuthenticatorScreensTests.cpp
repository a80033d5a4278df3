/*
 * Checks the authenticator's code rows, its manual entry form, the test for scanned secrets and a
 * failed pull to refresh. A row works out its code and ring when it is given an entry, so the
 * tests set the fixture's clock first and hand the entry over afterwards. The form tests fill the
 * store, present the form, let the main queue run dry and then look at the store or at the reload
 * count. Clock, store, server and root screen come from SecretSyncFixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppAssets.h"
#include "app/AppStoryboards.h"
#include "app/Authenticator/AuthCodeListController.h"
#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/PVAuthCodeTableViewCell.h"
#include "app/Authenticator/PVAuthManualEntryViewController.h"
#include "app/Authenticator/PVAuthenticatorTableViewController.h"
#include "app/Authenticator/PVTPACircularProgressBar.h"
#include "app/Authenticator/ReloadAuthCodes.h"
#include "app/UIColorExtension.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TextField.h"
#include "tests/app/authenticator/OTPSeeds.h"
#include "tests/app/authenticator/SecretSyncFixture.h"

namespace authenticatortest {
namespace {

using keyvant::AuthCodeListController;
using keyvant::PVAuthCodeTableViewCell;
using keyvant::PVAuthenticatorSecret;
using keyvant::PVAuthManualEntryViewController;
namespace ui = platform::ui;

class AuthenticatorScreensTest : public SecretSyncFixture {
 protected:
  // Registration runs before each test body, so images and scenes are in place by the time a row
  // or screen is made.
  AuthenticatorScreensTest() {
    keyvant::AppAssets::registerAll();
    keyvant::AppStoryboards::registerScenes();
  }

  // The clock counts milliseconds. Call this before setAuthSecretObject, since moving the clock
  // does not by itself redraw a row in these tests.
  void setUnixSeconds(std::int64_t seconds) { clock->setMilliseconds(seconds * 1000); }

  // Leaves issuer and email unset; a test that needs them sets them on the result.
  static std::shared_ptr<PVAuthenticatorSecret> totpEntry(const std::string& secret,
                                                          const std::string& algorithm, std::int64_t digits,
                                                          std::int64_t period) {
    auto record = std::make_shared<PVAuthenticatorSecret>();
    record->secret = secret;
    record->algorithm = algorithm;
    record->digits = digits;
    record->timePeriod = period;
    return record;
  }
  // The row holds its label weakly, so the lock relies on the label still being alive. No value
  // means that the label has no text.
  static std::optional<std::string> codeOf(const PVAuthCodeTableViewCell& row) {
    return row.labelCode.lock()->text();
  }
};

// The ring counts down the seconds of a 30-second window; the code blinks red in its last ten.
TEST_F(AuthenticatorScreensTest, RowRingAndCodeColourFollowTheSecondsField) {
  struct Case {
    std::int64_t second;
    double strokeEnd;
    bool green;
    double alpha;
  };
  // The ring shows the seconds left divided by 30. At second 21 nine are left and the code is
  // still green; at 22, with eight left, it has lost the green and is dimmed to 0.4. Second 50 is
  // 20 seconds into the next window, so ten are left again.
  const Case cases[] = {{0, 1.0, true, 1.0},        {20, 10.0 / 30, true, 1.0}, {21, 9.0 / 30, true, 1.0},
                        {22, 8.0 / 30, false, 0.4}, {29, 1.0 / 30, false, 1.0}, {30, 1.0, true, 1.0},
                        {50, 10.0 / 30, true, 1.0}};
  const auto green = keyvant::UIColorExtension::fromHexString("0C9F77");
  // One row runs through all the cases, so each starts from what the last one left. Second 30 must
  // bring back the full ring, the green and full alpha after the red of 29.
  const auto row = PVAuthCodeTableViewCell::make();
  for (const auto& [second, strokeEnd, isGreen, alpha] : cases) {
    SCOPED_TRACE(second);
    if (second == 29) {
      setUnixSeconds(1'700'000'040 + 28);  // the second before turns it red
      row->setAuthSecretObject(totpEntry(kSeed20, "SHA1", 6, 30));
    }
    // 1'700'000'040 is a multiple of 30, so second 0 falls exactly on the start of a window.
    setUnixSeconds(1'700'000'040 + second);
    row->setAuthSecretObject(totpEntry(kSeed20, "SHA1", 6, 30));
    EXPECT_NEAR(row->circularView->shapeLayer().strokeEnd, strokeEnd, 1e-6);
    // Rounded, because 9.0 / 30 * 30 may land just under 9 in floating point and would be cut to
    // 8. Second 21 expects "9 of 30 s left".
    EXPECT_EQ(row->circularView->accessibilityValue(),
              std::to_string(std::lround(strokeEnd * 30)) + " of 30 s left");
    const auto label = row->labelCode.lock();
    EXPECT_EQ(label->textColor() == green, isGreen);
    EXPECT_DOUBLE_EQ(label->alpha(), alpha);
  }
}

TEST_F(AuthenticatorScreensTest, RowShowsTheRfcCodesForEachAlgorithmAndLength) {
  struct Case {
    std::string secret;
    std::string algorithm;
    std::int64_t digits;
    std::int64_t period;
    std::int64_t time;
    std::string text;
  };
  // Shorter codes are the last digits of the longer one: 94287082 at time 59 becomes 287082 with
  // six digits. The last case gets that same code because 119 / 60 and 59 / 30 both give time step
  // 1. Whatever the length, the one space comes after the third digit.
  const Case cases[] = {
      {kSeed20, "SHA1", 8, 30, 59, "942 87082"},
      {kSeed32, "SHA256", 8, 30, 1111111109, "680 84774"},
      {kSeed64, "SHA512", 8, 30, 1234567890, "934 41116"},
      {kSeed20, "SHA1", 6, 30, 2000000000, "279 037"},
      {kSeed20, "SHA1", 7, 30, 20000000000, "535 3130"},
      {kSeed20, "SHA1", 6, 60, 119, "287 082"},
  };
  const auto row = PVAuthCodeTableViewCell::make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algorithm + " " + std::to_string(c.digits) + " at " + std::to_string(c.time));
    setUnixSeconds(c.time);
    row->setAuthSecretObject(totpEntry(c.secret, c.algorithm, c.digits, c.period));
    EXPECT_EQ(codeOf(*row), c.text);
  }
}

TEST_F(AuthenticatorScreensTest, RowWithUnusableParametersShowsNoCodeButStillTheRing) {
  // Each entry breaks one thing: too few or too many digits, a period of 0 or 301, an unknown
  // algorithm, and a secret with characters outside the Base32 alphabet.
  const std::shared_ptr<PVAuthenticatorSecret> entries[] = {
      totpEntry(kSeed20, "SHA1", 4, 30),  totpEntry(kSeed20, "SHA1", 9, 30), totpEntry(kSeed20, "SHA1", 6, 0),
      totpEntry(kSeed20, "SHA1", 6, 301), totpEntry(kSeed20, "SHA3", 6, 30), totpEntry("1!8", "SHA1", 6, 30)};
  setUnixSeconds(1'700'000'045);
  const auto row = PVAuthCodeTableViewCell::make();
  for (const auto& entry : entries) {
    // A good code is drawn first, so an empty label afterwards proves that the old code was wiped
    // and not merely never set.
    row->setAuthSecretObject(totpEntry(kSeed20, "SHA1", 6, 30));
    ASSERT_TRUE(codeOf(*row));
    row->setAuthSecretObject(entry);
    EXPECT_FALSE(codeOf(*row).value_or("").size()) << entry->algorithm.value() << " " << *entry->digits;
    // The clock stands 5 seconds into a 30-second window, which leaves 25. The ring shows this
    // even for the entries whose own period is 0 or 301.
    EXPECT_NEAR(row->circularView->shapeLayer().strokeEnd, 25.0 / 30, 1e-6);
  }
}

// The row keeps the secret it drew; its older countdown pieces and the ring's second layer stay
// off screen, so the ring is the one thing that counts.
TEST_F(AuthenticatorScreensTest, RowKeepsTheSecretItDrewAndShowsOneRing) {
  setUnixSeconds(1'700'000'045);
  const auto row = PVAuthCodeTableViewCell::make();
  EXPECT_EQ(row->secret, "");
  row->setAuthSecretObject(totpEntry(kSeed20, "SHA1", 6, 30));
  EXPECT_EQ(row->secret, kSeed20);
  // An entry without a secret must not clear the one the row already holds.
  auto withoutSecret = std::make_shared<PVAuthenticatorSecret>();
  row->setAuthSecretObject(withoutSecret);
  EXPECT_EQ(row->secret, kSeed20);

  const auto& ringLayers = row->circularView->layer().sublayers();
  ASSERT_EQ(ringLayers.size(), 1u);
  // Compares addresses: the single sublayer has to be the very layer whose strokeEnd the other
  // tests read.
  EXPECT_EQ(ringLayers.front().get(), &row->circularView->shapeLayer());
  EXPECT_FALSE(row->timeLabel->superview());
  EXPECT_FALSE(row->timeLeftShapeLayer->superlayer());
  EXPECT_FALSE(row->bgShapeLayer->superlayer());
  EXPECT_EQ(row->strokeIt.keyPath, "strokeEnd");
  // The animation object has its key path, but none is attached to the ring view's layer under
  // that key.
  EXPECT_EQ(row->circularView->layer().basicAnimation("strokeEnd"), nullptr);
}

TEST_F(AuthenticatorScreensTest, ReusedRowStartsFromTheDefaultsAndLooksUpTheIconInLowerCase) {
  setUnixSeconds(59);
  const auto row = PVAuthCodeTableViewCell::make();
  // Differs from the defaults in algorithm, digits and period, so anything left over would show in
  // the next entry.
  auto bank = totpEntry(kSeed20, "SHA256", 8, 60);
  bank->issuer = "TPA_Edit";
  bank->email = "me@bank.test";
  row->setAuthSecretObject(bank);
  ASSERT_TRUE(row->imageAuth.lock()->image());
  // Only the icon lookup uses lower case; the label below keeps the issuer as written.
  EXPECT_EQ(row->imageAuth.lock()->image()->name(), "tpa_edit");
  EXPECT_EQ(row->labelIssuer.lock()->text(), "TPA_Edit");

  auto bare = std::make_shared<PVAuthenticatorSecret>();
  bare->secret = kSeed20;
  row->setAuthSecretObject(bare);
  EXPECT_EQ(row->period, 30);
  EXPECT_EQ(row->digits, 6);
  EXPECT_EQ(row->algorithm, "SHA1");
  EXPECT_FALSE(row->imageAuth.lock()->image());
  EXPECT_FALSE(row->labelIssuer.lock()->text().value_or("").size());
  // At time 59 the default period of 30 gives time step 1 and this code. A period of 60 left over
  // from the first entry would give step 0 and another code.
  EXPECT_EQ(codeOf(*row), "287 082");
}

TEST_F(AuthenticatorScreensTest, ManualEntryChecksRunInOrder) {
  struct Case {
    std::string name, email, secret;
    bool edit;
    std::optional<std::string> failure;
  };
  // The order is empty name, empty email, empty secret, then the form of the address. That is why
  // a malformed address with no secret first hears about the secret, while an edit skips that
  // check and hears about the email. Blanks count as filled in, as the last case shows.
  const Case cases[] = {
      {"", "", "", false, "Please enter account name"},
      {"Bank", "", "", false, "Please enter a valid email"},
      {"Bank", "not-an-email", "", false, "Please fill the secret"},
      {"Bank", "not-an-email", "", true, "Please enter a valid email"},
      {"Bank", "me@bank.t", "S", false, "Please enter a valid email"},
      {"Bank", "me @bank.test", "S", false, "Please enter a valid email"},
      {"Bank", "me@bank.test", "", true, std::nullopt},
      {" ", "me@bank.test", "  ", false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PVAuthManualEntryViewController::validationFailure(c.name, c.email, c.secret, c.edit),
              c.failure)
        << c.name << "|" << c.email << "|" << c.secret;
  }
}

// However long the typed address, the check answers by the same rule and the form survives it.
TEST_F(AuthenticatorScreensTest, ManualEntryChecksAnAddressOfAnyLength) {
  // A check that recursed or backtracked for each character could run out of stack or time at
  // these lengths.
  for (const std::size_t length : {std::size_t{100'000}, std::size_t{1'000'000}}) {
    const std::string many(length, 'a');
    // What follows the last dot decides most cases: one letter is too few, 64 pass, 65 do not, and
    // a digit among them fails. A dot right after the @ is accepted, so "me@." followed by the
    // long run passes with .test behind it and fails without, as the run itself is then the
    // overlong ending.
    const std::pair<std::string, bool> cases[] = {
        {many + "@bank.test", true},
        {"me@" + many + ".test", true},
        {"me@bank." + std::string(64, 'z'), true},
        {"me@bank." + std::string(65, 'z'), false},
        {many + "@bank.t", false},
        {many + "@" + many, false},
        {many + "@bank.te5t", false},
        {"me@@" + many + ".test", false},
        {"@" + many + ".test", false},
        {"me@." + many + ".test", true},
        {"me@." + many, false},
        {many, false},
    };
    for (const auto& [email, valid] : cases) {
      // On failure only the first and last 12 characters are printed, not a million. The shortest
      // address here has 72, so the subtraction cannot wrap around.
      EXPECT_EQ(PVAuthManualEntryViewController::validationFailure("Bank", email, "S", false),
                valid ? std::nullopt : std::optional<std::string>("Please enter a valid email"))
          << length << " " << email.substr(0, 12) << "…" << email.substr(email.size() - 12);
    }
  }
}

// Stands in as the form's delegate. The count tells a saved form, which reloads once, from one
// that was refused or closed.
class CountingReload : public keyvant::ReloadAuthCodes {
 public:
  void reloadCodes() override { ++reloads; }
  int reloads = 0;
};

// An edit renames the entry only and keeps what the shown list leaves out: pending deletions and
// the sync marker, and the entry's own period, digits and algorithm.
TEST_F(AuthenticatorScreensTest, ManualEditRenamesOnlyAndKeepsTheWholeStoredList) {
  auto eight = entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test");
  // None of these three is a default, so an edit that built the entry anew without copying them
  // would be caught.
  eight->digits = 8;
  eight->timePeriod = 60;
  eight->algorithm = "SHA256";
  ASSERT_TRUE(store().saveAuthCodesInKeychain(
      {eight, entry("Gone", "GEZDGNBVGY3TQOJQ", "x@y.test", false, true),
       entry("Mail", "MZXW6YTBOI", "m@m.test"),
       store().createAuthenticatorObject("Keyvant", "qvnxqvnxqvnxqvnxqvnx", "marker", 30, "SHA1", 6)}));

  const auto reload = std::make_shared<CountingReload>();
  const auto form = std::make_shared<PVAuthManualEntryViewController>();
  form->editMode = true;
  form->secret = "JBFHX9CSUMMI2IFV";
  // Names the entry to be changed. The form is given the secret as well, but two entries may share
  // one, as they do after this edit.
  form->editedEntry = keyvant::AuthenticatorEntryKey(*eight);
  form->delegate = reload;
  root->present(form, false);
  drainMain();
  EXPECT_TRUE(form->fieldSecret.lock()->isHidden());
  EXPECT_EQ(form->fieldAccountName.lock()->text(), "Bank");
  form->fieldAccountName.lock()->setText("Savings");
  form->fieldEmail.lock()->becomeFirstResponder();
  // Return in the email field sends the form; done is not called here.
  form->fieldEmail.lock()->pressReturn();
  drainMain();
  EXPECT_EQ(reload->reloads, 1);

  // A copy, so that eight keeps its old issuer. The key takes in the issuer, so the renamed entry
  // is found only under a key with the new name.
  auto savings = *eight;
  savings.issuer = "Savings";
  const auto stored = store().getAuthObject(keyvant::AuthenticatorEntryKey(savings));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->digits, 8);
  EXPECT_EQ(stored->timePeriod, 60);
  EXPECT_EQ(stored->algorithm, "SHA256");
  EXPECT_TRUE(stored->didChange.value_or(false));
  EXPECT_TRUE(store().getAuthObjectWithSecret("GEZDGNBVGY3TQOJQ")->didDelete.value_or(false));
  // The old names stay where they were, marked deleted, for the next sync to take off the server.
  const auto oldNames = store().getAuthObjectWithSecret("JBFHX9CSUMMI2IFV");
  EXPECT_EQ(oldNames->issuer, "Bank");
  EXPECT_TRUE(oldNames->didDelete.value_or(false));
  const auto kept = store().getKeychainSecrets().value();
  ASSERT_EQ(kept.size(), 3u);
  // The renamed entry is added at the end instead of taking the old one's place.
  EXPECT_EQ(kept.back()->secret, "JBFHX9CSUMMI2IFV");
}

TEST_F(AuthenticatorScreensTest, ManualAddThatTheStoreRefusesKeepsTheFormOpen) {
  // The stored text cannot be read as a list, so the save behind done has to fail.
  storeText("not a list");
  const auto reload = std::make_shared<CountingReload>();
  const auto form = std::make_shared<PVAuthManualEntryViewController>();
  form->delegate = reload;
  root->present(form, false);
  drainMain();
  form->fieldAccountName.lock()->setText("Bank");
  form->fieldEmail.lock()->setText("me@bank.test");
  form->fieldSecret.lock()->setText("JBFHX9CSUMMI2IFV");
  form->done();
  drainMain();
  EXPECT_EQ(reload->reloads, 0);
  EXPECT_EQ(root->presentedViewController(), form);
  // The form must have put something up over itself, not just stayed there in silence.
  ASSERT_TRUE(form->presentedViewController());

  // Leaving after the refusal must not count as a save either.
  form->close();
  drainMain();
  EXPECT_EQ(reload->reloads, 0);
}

TEST_F(AuthenticatorScreensTest, ScannedTextNeedsAQueryItemNamedExactlySecret) {
  // Only the item's name matters, in exact case. Scheme and host are free, and even an empty value
  // is accepted, so a yes here does not mean that the secret is usable. The last text contains
  // "?secret=1" but is refused because it does not parse as a URI.
  const std::pair<std::string, bool> cases[] = {
      {"otpauth://totp/Example:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Example", true},
      {"https://example.com/?secret=", true},
      {"otpauth://hotp/x?secret=AB", true},
      {"https://example.com/?Secret=JBFHX9CSUMMI2IFV", false},
      {"https://example.com/path", false},
      {"not a uri %zz?secret=1", false},
  };
  for (const auto& [text, accepted] : cases)
    EXPECT_EQ(AuthCodeListController::isSecretText(text), accepted) << text;
}

// A failed sync is no sync: the last-synced time stays as the last success left it.
TEST_F(AuthenticatorScreensTest, FailedPullToRefreshStoresNoSyncTime) {
  signInSyncAccount("2001");
  // A marker value: a sync time written by mistake would replace it.
  platform::UserDefaults::standard().set(std::int64_t{1234}, "LastSyncedTime");
  // The entries are stored under a passphrase that is not the account's, so the sync reaches the
  // server and still fails.
  seedServer("2001", {{"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"}}, "another passphrase");
  const auto list = std::make_shared<keyvant::PVAuthenticatorTableViewController>();
  root->present(list, false);
  drainMain();
  list->pullToRefresh();
  // Wait for the request first, since the app may still count as idle before the sync has begun.
  // Draining the main queue afterwards lets a late write of the sync time land before it is
  // checked.
  ASSERT_TRUE(pumpUntil([&] { return !tpsecretRequests().empty(); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_EQ(platform::UserDefaults::standard().integerForKey("LastSyncedTime"), 1234);
}

}  // namespace
}  // namespace authenticatortest
