/*
 * Drives the backup codes screen against the test's accounts server and checks when it asks for
 * codes, how it splits the reply, and what copying and sharing give. The server's answer and the
 * account are set up first, because open() already shows the screen and waits for its fetch to
 * finish. The tests then read the controller's codes, the pop-up shown on appearance and the
 * requests the server recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVBackupCodeViewController.h"
#include "app/RoundedButton.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/settings/SettingsFixture.h"
#include "tests/support/ShownView.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVBackupCodeViewController;
using platform::device::OwnerCheckAnswer;

const std::string kBackupCodesPath = signouttest::kSelf + "/backupcodes";

class BackupCodesTest : public SettingsFixture {
 protected:
  // The server's codes, joined as its reply joins them.
  void serveCodes(const std::string& joined) {
    // The handler runs when the request arrives, after this helper has returned, so it holds its
    // own copy of the text.
    kelo.accounts().handle("PUT", kBackupCodesPath, [joined](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body =
          nlohmann::json{{"status_code", 200}, {"backupcodes", {{{"recoveryCode", joined}}}}}.dump();
      return response;
    });
  }
  std::shared_ptr<PVBackupCodeViewController> open() {
    auto codes = show(std::make_shared<PVBackupCodeViewController>());
    settle();
    return codes;
  }
  std::size_t fetches() { return requestsTo("PUT", kBackupCodesPath).size(); }
  // Gives no value when the topmost screen is not an alert, so a comparison with an expected
  // message fails instead of reaching through a null pointer.
  std::optional<std::string> alertMessage() const {
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen.topMostScreen());
    return alert ? alert->message() : std::nullopt;
  }
};

struct BackupFetchCase {
  const char* name;
  bool biometric;
  int modePref;
  OwnerCheckAnswer answer;
  bool fetched;
  bool noMFA;
};

void PrintTo(const BackupFetchCase& each, std::ostream* out) { *out << each.name; }

class BackupCodesFetchTest : public BackupCodesTest, public ::testing::WithParamInterface<BackupFetchCase> {};

TEST_P(BackupCodesFetchTest, FetchesOnlyWithMFAAndAPassedCheck) {
  const auto& row = GetParam();
  // A modePref of -1 turns the first flag off, so those rows sign in without MFA, while 0, 1 and 2
  // sign in with it.
  signInAccount("1001", {row.modePref >= 0, true, false, row.biometric});
  editAccount("1001", [&](keyvant::PVUser& user) { user.modePref = row.modePref; });
  platform::device::DeviceProfile::update([&](auto& settings) { settings.ownerCheckAnswer = row.answer; });
  const auto codes = open();
  // The count shows that a refused row sent no request at all, which an empty list alone would not
  // prove.
  EXPECT_EQ(fetches(), row.fetched ? 1u : 0u);
  EXPECT_EQ(!codes->backupCodes.empty(), row.fetched);
  if (row.noMFA) {
    EXPECT_EQ(alertMessage(), "NO MFA");
  }
}

// The first row is denied yet fetches, because without biometrics the answer has no say. The last
// row passes its check and still gets nothing, since a passed check does not replace MFA.
INSTANTIATE_TEST_SUITE_P(
    Accounts, BackupCodesFetchTest,
    ::testing::Values(BackupFetchCase{"PushWithoutBiometrics", false, 0, OwnerCheckAnswer::deny, true, false},
                      BackupFetchCase{"QRWithPassedCheck", true, 1, OwnerCheckAnswer::allow, true, false},
                      BackupFetchCase{"TOTPWithFailedCheck", true, 2, OwnerCheckAnswer::deny, false, false},
                      BackupFetchCase{"MFAOff", false, -1, OwnerCheckAnswer::allow, false, true},
                      BackupFetchCase{"MFAOffWithPassedCheck", true, -1, OwnerCheckAnswer::allow, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupCodesTest, CodesAreGroupedByFourAndBlanksLeftOut) {
  signInAccount("1001", {true, true, false, false});
  // Splitting at the colons gives five pieces, two of them empty: between the double colon and
  // after the last one. Three codes remain, and the ten-letter one ends in a group of two.
  serveCodes("abcdefghijkl:abcdefghij::abcd:");
  const auto codes = open();
  EXPECT_EQ(codes->backupCodes, (std::vector<std::string>{"abcd efgh ijkl", "abcd efgh ij", "abcd"}));
  auto& table = *codes->tableBackupCodes.lock();
  EXPECT_EQ(codes->numberOfRows(table, 0), 3);
  EXPECT_EQ(codes->heightForRow(table, {0, 0}), 70);
}

TEST_F(BackupCodesTest, ARowCopiesItsGroupedCodeAndTheShareSheetCarriesThemAll) {
  signInAccount("1001", {true, true, false, false});
  serveCodes("abcdefghijkl:mnopqrstuvwx:12345678");
  const auto codes = open();
  // The pop-up that comes with the screen is closed before a row is tapped.
  ASSERT_TRUE(tapPopUp("OK"));
  ASSERT_TRUE(screen.tapRow({0, 1}));
  // The spaces between the groups are copied too.
  EXPECT_EQ(ui::Pasteboard::general().string(), "mnop qrst uvwx");
  EXPECT_TRUE(toastShows("Code copied"));

  EXPECT_EQ(codes->shareText(), "My Keyvant backup codes:\nabcd efgh ijkl\nmnop qrst uvwx\n1234 5678");
  ASSERT_TRUE(testsupport::tapByName(*codes->buttonSHare.lock()).succeeded());
  drainMain();
  const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(codes->presentedViewController());
  ASSERT_TRUE(sheet);
  // The sheet gets one string holding the heading and the codes, not one item for each code.
  EXPECT_EQ(sheet->activityItems(), std::vector<std::string>{codes->shareText()});
  EXPECT_EQ(sheet->subject(), "Keyvant backup codes");
}

TEST_F(BackupCodesTest, EveryAppearanceShowsThePopUpButFetchesNothingNew) {
  signInAccount("1001", {true, true, false, false});
  const auto codes = open();
  ASSERT_TRUE(popUp());
  EXPECT_EQ(popUp()->primaryActionTitle, "OK");
  ASSERT_TRUE(tapPopUp("OK"));
  // Stands in for a return to the screen: the pop-up must come back while the request count stays
  // at one.
  codes->viewDidAppear(false);
  drainMain();
  EXPECT_TRUE(popUp());
  EXPECT_EQ(fetches(), 1u);
}

TEST_F(BackupCodesTest, AServerErrorKeepsTheListEmpty) {
  signInAccount("1001", {true, true, false, false});
  failOnServer("PUT", kBackupCodesPath, 500, "No codes now");
  const auto codes = open();
  EXPECT_TRUE(codes->backupCodes.empty());
  EXPECT_FALSE(toastShows("No codes now"));
}

}  // namespace
}  // namespace settingstest
