/*
 * Checks the sheet that shows an account's six-digit time-based code together with a ring for the
 * time left in the 30-second step. The fixture signs an account in, sets the test clock and
 * presents the sheet over the window's root. Tests then read the code from the button title and
 * the ring from its layer. The clock has to be set before the sheet is presented, because the
 * first code is computed from it. Further cases cover the refill, copying, the refresh timer, a
 * missing secret and the scan option.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/CircularProgressBar.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVTOTPViewController.h"
#include "app/ShowScanQRScreen.h"
#include "app/UIStoryboardExtension.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "tests/app/signout/SignOutFixture.h"

namespace hometest {
namespace {

// RFC 6238's SHA-1 key, "12345678901234567890", in Base32.
constexpr const char* kRFCSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

class OwnCodeSheetTest : public signouttest::SignOutFixture {
 protected:
  OwnCodeSheetTest() { signInAccount("1001", {.mfa = true, .primary = true}); }
  ~OwnCodeSheetTest() override {
    // Some tests leave their sheet open, so it is dismissed here before the wait for idle work.
    if (appRoot()->presentedViewController()) appRoot()->dismiss(false);
    EXPECT_TRUE(waitUntilIdle());
    drainMain();
  }

  // The sheet over the window's root at `unixSeconds`, with the presenter's secret when given.
  std::shared_ptr<keyvant::PVTOTPViewController> openSheet(std::int64_t unixSeconds,
                                                           std::optional<std::string> secret = kRFCSecret) {
    // The clock counts milliseconds, so second 59 becomes 59000.
    clock->setMilliseconds(unixSeconds * 1000);
    auto sheet =
        keyvant::UIStoryboardExtension::instantiate<keyvant::PVTOTPViewController>("PVTOTPViewController");
    // This tests whether a secret was passed, not what it contains. With nullopt, both fields keep
    // their defaults and the sheet turns to the current account's own secret.
    if (secret) {
      sheet->otherUser = true;
      sheet->secret = *secret;
    }
    appRoot()->present(sheet, false);
    drainMain();
    return sheet;
  }
  static std::string codeOf(const keyvant::PVTOTPViewController& sheet) {
    return sheet.buttonTOTP.lock()->title().value_or("");
  }
  // The fraction of the 30-second step still left: 1.0 as a step begins, 1/30 in its last second.
  static double ringOf(const keyvant::PVTOTPViewController& sheet) {
    return sheet.circularView->shapeLayer().strokeEnd;
  }
};

// RFC 6238 Appendix B, SHA-1, cut to six digits, and the ring at those seconds of the minute.
struct SheetCase {
  std::string name;
  std::int64_t unixSeconds;
  std::string code;
  double ring;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class OwnCodeAtTimeTest : public OwnCodeSheetTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(OwnCodeAtTimeTest, TheCodeAndRingFollowThePlatformClock) {
  const auto sheet = openSheet(GetParam().unixSeconds);
  EXPECT_EQ(codeOf(*sheet), GetParam().code);
  EXPECT_NEAR(ringOf(*sheet), GetParam().ring, 1e-6);
}

// The ring is (30 - seconds % 30) / 30. For 59 the remainder is 29, which leaves 1/30; for
// 1111111111 it is 1, which leaves 29/30. 1111111080 and 1111111109 are the first and last second
// of one step, so they share a code, and 1111111110 starts the next. The code "081 804" also shows
// that a leading zero is kept.
INSTANTIATE_TEST_SUITE_P(Vectors, OwnCodeAtTimeTest,
                         ::testing::Values(SheetCase{"Second59", 59, "287 082", 1.0 / 30},
                                           SheetCase{"LeadingZeroAtSecond29", 1111111109, "081 804",
                                                     1.0 / 30},
                                           SheetCase{"Second0", 1111111080, "081 804", 1.0},
                                           SheetCase{"Second30", 1111111110, "050 471", 1.0},
                                           SheetCase{"Second31", 1111111111, "050 471", 29.0 / 30}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

TEST_F(OwnCodeSheetTest, TheCodeRefillsAtTheHalfMinuteAndCopiesWithoutItsBlank) {
  const auto sheet = openSheet(1111111109);
  ASSERT_EQ(codeOf(*sheet), "081 804");
  // One second moves the clock from 1111111109 to 1111111110, the first second of the next step,
  // so both the code and the ring must change without the sheet being reopened.
  advance(std::chrono::milliseconds(1000));
  EXPECT_EQ(codeOf(*sheet), "050 471");
  EXPECT_NEAR(ringOf(*sheet), 1.0, 1e-6);

  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::identifier("buttonTOTP")));
  EXPECT_EQ(platform::ui::Pasteboard::general().string(), "050471");
  EXPECT_TRUE(toastShows("Code copied"));
  EXPECT_TRUE(sheet->presentingViewController()) << "a tap on the code does not close the sheet";
}

TEST_F(OwnCodeSheetTest, TheRefreshStopsWhenTheSheetGoes) {
  const auto sheet = openSheet(1111111109);
  // The test keeps its own handle on the timer, so its validity can still be read once the sheet
  // has closed.
  const auto timer = sheet->timer;
  ASSERT_TRUE(timer && timer->isValid());
  const auto closed = screen.tap(platform::ui::ViewQuery::identifier("buttonClose"));
  ASSERT_TRUE(closed) << closed.failureReason();
  drainMain();
  EXPECT_FALSE(timer->isValid());
}

TEST_F(OwnCodeSheetTest, WithoutASecretThereIsNoCodeNoRefreshAndNothingToCopy) {
  // A known text goes on the pasteboard first, so an unwanted copy would show up as a change.
  platform::ui::Pasteboard::general().setString("kept");
  for (const auto& secret : std::vector<std::optional<std::string>>{"", std::nullopt}) {
    // The account's own secret is removed too; otherwise the pass with nullopt would find a code
    // through the account.
    editAccount("1001", [](keyvant::PVUser& user) { user.totpSecret.reset(); });
    const auto sheet = openSheet(59, secret);
    EXPECT_FALSE(sheet->timer);
    EXPECT_NEAR(ringOf(*sheet), 0, 1e-9);
    sheet->copyCode();
    EXPECT_EQ(platform::ui::Pasteboard::general().string(), "kept");
    EXPECT_FALSE(toastShows("Code copied"));
    appRoot()->dismiss(false);
    drainMain();
  }
}

TEST_F(OwnCodeSheetTest, HomeShowsTheCurrentAccountsOwnSecret) {
  editAccount("1001", [](keyvant::PVUser& user) { user.totpSecret = kRFCSecret; });
  const auto sheet = openSheet(59, std::nullopt);
  EXPECT_EQ(sheet->secret, kRFCSecret);
  EXPECT_EQ(codeOf(*sheet), "287 082");
}

TEST_F(OwnCodeSheetTest, TheScanOptionHidesOnlyWhileTheCurrentAccountPrefersQR) {
  // Of these four values, 1 alone hides the option. The account is edited before each sheet opens,
  // and the sheet is dismissed at the end of each pass so that the root can present the next one.
  for (const std::int64_t modePref : {-1, 0, 1, 2}) {
    editAccount("1001", [modePref](keyvant::PVUser& user) { user.modePref = modePref; });
    const auto sheet = openSheet(59);
    EXPECT_EQ(sheet->viewScanOption.lock()->isHidden(), modePref == 1) << modePref;
    appRoot()->dismiss(false);
    drainMain();
  }
}

}  // namespace
}  // namespace hometest
