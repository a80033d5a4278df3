/*
 * Runs the recovery settings screen against a local server and compares what it shows with what it
 * requests. A test signs an account in, installs canned replies, then calls open(), which shows
 * the screen and waits until its first fetch has been handled. The replies have to be installed
 * before open() or before a repeated viewDidAppear, because that is when the list is fetched.
 * Deletes go from a tap on a row through a pop-up to a POST, and the tests then read
 * mobileNumberArray, the toasts and the recorded requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVSettingsRecoveryCell.h"
#include "app/PVSettingsMobileCell.h"
#include "app/PVSettingsRecoveryController.h"
#include "app/RoundedButton.h"
#include "platform/ui/ActionResult.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVSettingsRecoveryController;
using Numbers = std::vector<PVSettingsRecoveryController::MobileNumber>;

// The GET for the list goes to this path, and a delete is a POST to the same path with "/" and the
// encrypted identifier added, such as "/mfamobile/e2".
const std::string kNumbersPath = signouttest::kSelf + "/mfamobile";

class RecoverySettingsTest : public SettingsFixture {
 protected:
  // The reply is captured by value, so every later fetch gets the same body until another call
  // installs a new one.
  void serveNumbers(nlohmann::json reply) {
    kelo.accounts().handle("GET", kNumbersPath, [reply](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body = reply.dump();
      return response;
    });
  }
  // The server's answer to deleting `encrypted`: success, or the error list.
  void answerDelete(const std::string& encrypted, bool succeeds) {
    kelo.accounts().handle("POST", kNumbersPath + "/" + encrypted, [succeeds](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      // The HTTP status and the status_code in the body are kept in step. The message in the
      // failure body is the text that a test later expects as the toast.
      response.status = succeeds ? 200 : 404;
      response.body = succeeds ? R"({"status_code":200,"mfamobile":{}})"
                               : R"({"status_code":404,"errors":[{"code":"Z163","message":"Unknown recovery number"}]})";
      return response;
    });
  }
  // Without settle() the caller could look at the list before the reply to the first fetch has
  // reached it.
  std::shared_ptr<PVSettingsRecoveryController> open() {
    auto recovery = show(std::make_shared<PVSettingsRecoveryController>());
    settle();
    return recovery;
  }
  // Keeps the order of the array, so a comparison with a vector checks the order of the rows as
  // well as their content.
  static std::vector<std::string> shownNumbers(const PVSettingsRecoveryController& recovery) {
    std::vector<std::string> numbers;
    for (const auto& each : recovery.mobileNumberArray) numbers.push_back(each.number);
    return numbers;
  }
  // A label without text reads as an empty string, but the label itself must still exist, as the
  // locked pointer is used directly.
  static std::string text(const std::weak_ptr<ui::Label>& label) { return label.lock()->text().value_or(""); }
  std::size_t deletes(const std::string& encrypted) { return requestsTo("POST", kNumbersPath + "/" + encrypted).size(); }
  // Returns the outcome instead of asserting it, so a test can also expect the tap to fail, as it
  // must on a disabled button.
  ui::ActionResult tapDeleteOf(const std::shared_ptr<PVSettingsRecoveryController>& recovery, int row) {
    auto& table = *recovery->tableMobile.lock();
    // The row is scrolled to first because the cell lookup and the tap below both work on the cell
    // that the table has for it.
    table.scrollToRow({0, row}, ui::TableViewScrollPosition::none, false);
    const auto cell = std::dynamic_pointer_cast<keyvant::PVSettingsMobileCell>(table.cellForRow({0, row}));
    if (!cell) return ui::ActionResult::failure("no row " + std::to_string(row));
    // The button title can be the same in several rows, so the number in the cell's title label
    // tells the tap which row is meant.
    auto tapped = screen.tapInRow(ui::ViewQuery::title(*cell->buttonAction.lock()->currentTitle()),
                                  cell->titleLabel.lock()->text().value_or(""));
    drainMain();
    return tapped;
  }
  // For rows that must be tappable. A failed ASSERT_TRUE leaves only this helper and not the
  // calling test, which is why callers go on to assert that the pop-up is there.
  void tapDelete(const std::shared_ptr<PVSettingsRecoveryController>& recovery, int row) {
    const auto tapped = tapDeleteOf(recovery, row);
    ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  }
};

TEST_F(RecoverySettingsTest, ThePassphraseTextsFollowTheAccount) {
  for (const bool passphrase : {false, true}) {
    signInAccount("1001");
    // The account is edited before open() in each round, so the new screen is built from the
    // changed flag.
    editAccount("1001", [&](keyvant::PVUser& user) { user.hasPassphrase = passphrase; });
    const auto recovery = open();
    EXPECT_EQ(recovery->buttonPassphrase.lock()->title(), passphrase ? "Change passphrase" : "Set passphrase");
    EXPECT_EQ(text(recovery->labelPassphraseDesc), passphrase ? "Your codes are backed up under your passphrase"
                                                              : "Set a passphrase to back up your codes");
    EXPECT_EQ(recovery->labelEnabled.lock()->isHidden(), !passphrase);
  }
}

// Both conditions are set on one account. The button for numbers stays in place, disabled and
// dimmed to 0.3, while the backup code and recovery number sections are hidden and the passphrase
// section remains.
TEST_F(RecoverySettingsTest, ASMSPolicyAndASecondaryDeviceShapeTheScreen) {
  signInAccount("1001");
  editAccount("1001", [](keyvant::PVUser& user) {
    user.mfaPolicy->isSMSAllowed = false;
    user.isRecovery = true;
  });
  const auto recovery = open();
  EXPECT_FALSE(recovery->buttonMobile.lock()->isEnabled());
  EXPECT_EQ(recovery->buttonMobile.lock()->alpha(), 0.3);
  EXPECT_TRUE(recovery->viewBackupCodes.lock()->isHidden());
  EXPECT_TRUE(recovery->viewRecoveryNumber.lock()->isHidden());
  EXPECT_FALSE(recovery->viewPassphrase.lock()->isHidden());
}

// With nobody signed in there is no account to fetch numbers for, so the screen keeps its sections
// visible and sends no GET.
TEST_F(RecoverySettingsTest, WithoutAnAccountNothingIsHiddenOrSent) {
  const auto recovery = open();
  EXPECT_TRUE(recovery->buttonMobile.lock()->isEnabled());
  EXPECT_FALSE(recovery->viewRecoveryNumber.lock()->isHidden());
  EXPECT_TRUE(requestsTo("GET", kNumbersPath).empty());
}

// Five entries go in and four come out, because the second has no r_mobile and is dropped. The
// later ones move up: parsed[1] is "e3", parsed[2] is "e4" with the string "true", and parsed[3]
// is the entry without e_mobile, which is kept with an empty identifier.
TEST(RecoveryReplyTable, ReadsTheNumbersTheWayTheServerSendsThem) {
  const auto parsed = PVSettingsRecoveryController::numbersFrom(nlohmann::json::parse(R"([
      {"r_mobile": "+1 555 0100", "e_mobile": "e1", "is_primary": true},
      {"e_mobile": "e2", "is_primary": true},
      {"r_mobile": "+1 555 0102", "e_mobile": "e3"},
      {"r_mobile": "+1 555 0103", "e_mobile": "e4", "is_primary": "true"},
      {"r_mobile": "+1 555 0104", "is_primary": false}])"));
  ASSERT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed[0].number, "+1 555 0100");
  EXPECT_TRUE(parsed[0].isPrimary);
  EXPECT_EQ(parsed[0].encryptedNumber, "e1");
  EXPECT_FALSE(parsed[1].isPrimary);
  EXPECT_FALSE(parsed[2].isPrimary) << "only a boolean counts";
  EXPECT_FALSE(parsed[3].encryptedNumber);
  EXPECT_TRUE(PVSettingsRecoveryController::numbersFrom(nlohmann::json::array()).empty());
}

TEST_F(RecoverySettingsTest, TheListComesFromTheServerAndABadReplyKeepsIt) {
  signInAccount("1001");
  serveNumbers({{"status_code", 200},
                {"mfamobile",
                 {{{"r_mobile", "+1 555 0100"}, {"e_mobile", "e1"}, {"is_primary", true}},
                  {{"r_mobile", "+1 555 0101"}, {"e_mobile", "e2"}}}}});
  const auto recovery = open();
  EXPECT_EQ(shownNumbers(*recovery), (std::vector<std::string>{"+1 555 0100", "+1 555 0101"}));
  // Two rows make 88, so each row counts for 44; the empty list at the end of this test brings the
  // constraint down to 0.
  EXPECT_EQ(recovery->heightTableMobile.lock()->constant(), 88);
  auto& table = *recovery->tableMobile.lock();
  const auto first = std::dynamic_pointer_cast<keyvant::PVSettingsMobileCell>(recovery->cellForRow(table, {0, 0}));
  const auto second = std::dynamic_pointer_cast<keyvant::PVSettingsMobileCell>(recovery->cellForRow(table, {0, 1}));
  // The fallback colours let the comparison work whether or not the named colours can be found.
  EXPECT_EQ(first->primaryIndicator.lock()->backgroundColor(), ui::Color::named("PVPink").value_or(ui::Color::systemPurple()));
  EXPECT_EQ(second->primaryIndicator.lock()->backgroundColor(), ui::Color::named("PVLightBG").value_or(ui::Color::white()));

  // Here mfamobile is a string instead of an array. Such a reply must not clear the list, so the
  // two numbers from the first fetch stay.
  serveNumbers({{"status_code", 200}, {"mfamobile", "not a list"}});
  recovery->viewDidAppear(false);
  settle();
  EXPECT_EQ(shownNumbers(*recovery).size(), 2u);

  // An empty array is a valid answer, unlike the string before it, so this time the rows do go
  // away.
  serveNumbers({{"status_code", 200}, {"mfamobile", nlohmann::json::array()}});
  recovery->viewDidAppear(false);
  settle();
  EXPECT_TRUE(shownNumbers(*recovery).empty());
  EXPECT_EQ(recovery->heightTableMobile.lock()->constant(), 0);
}

// The recovery row is registered with the scene's list, ready with its three outlets; the list
// itself shows only number rows.
TEST_F(RecoverySettingsTest, TheSceneRegistersTheRecoveryRow) {
  signInAccount("1001");
  serveNumbers({{"status_code", 200}, {"mfamobile", {{{"r_mobile", "+1 555 0100"}, {"e_mobile", "e1"}}}}});
  const auto recovery = open();
  auto& table = *recovery->tableMobile.lock();
  // Asking by reuse identifier gives a row of this type only if one is registered under it;
  // otherwise the cast result is null and the test stops at the assertion.
  const auto row = std::dynamic_pointer_cast<keyvant::PVSettingsRecoveryCell>(
      table.dequeueReusableCell(keyvant::PVSettingsRecoveryCell::kReuseIdentifier));
  ASSERT_TRUE(row);
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
           row->titleLabel.lock(), row->subTitleLabel.lock(), row->buttonAction.lock()}) {
    ASSERT_TRUE(part);
    EXPECT_EQ(part->superview(), row->contentView());
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVSettingsMobileCell>(recovery->cellForRow(table, {0, 0})));
}

// Starts each delete test with three numbers: row 0 is primary with "e1", row 1 has "e2", and row
// 2 has no identifier. The constructor installs them before the test body can call open().
class RecoveryDeleteTest : public RecoverySettingsTest {
 protected:
  RecoveryDeleteTest() {
    signInAccount("1001");
    serveNumbers({{"status_code", 200},
                  {"mfamobile",
                   {{{"r_mobile", "+1 555 0100"}, {"e_mobile", "e1"}, {"is_primary", true}},
                    {{"r_mobile", "+1 555 0101"}, {"e_mobile", "e2"}},
                    {{"r_mobile", "+1 555 0102"}}}}});
  }
};

TEST_F(RecoveryDeleteTest, CancelSendsNothing) {
  const auto recovery = open();
  tapDelete(recovery, 1);
  ASSERT_TRUE(popUp());
  // Row 1 holds +1 555 0101, so the pop-up has to name that number and not merely ask about a
  // deletion.
  EXPECT_EQ(popUp()->subTitleString, "Do you want to delete +1 555 0101");
  EXPECT_EQ(popUp()->primaryActionTitle, "DELETE");
  ASSERT_TRUE(tapPopUp("Cancel"));
  settle();
  EXPECT_EQ(deletes("e2"), 0u);
  EXPECT_EQ(shownNumbers(*recovery).size(), 3u);
}

TEST_F(RecoveryDeleteTest, ASuccessRemovesThatNumberAndAFailureKeepsIt) {
  answerDelete("e2", true);
  answerDelete("e1", false);
  const auto recovery = open();
  tapDelete(recovery, 1);
  ASSERT_TRUE(tapPopUp("DELETE"));
  settle();
  EXPECT_EQ(deletes("e2"), 1u);
  // The GET handler still serves all three numbers, so a list of two shows that the screen removed
  // the row itself after the successful POST.
  EXPECT_EQ(shownNumbers(*recovery), (std::vector<std::string>{"+1 555 0100", "+1 555 0102"}));
  EXPECT_EQ(toastTexts().back(), "The number has been deleted");

  // Row 0 is still "e1" after the first delete, and its POST is answered with 404. The toast then
  // carries the server's message and both remaining numbers stay.
  tapDelete(recovery, 0);
  ASSERT_TRUE(tapPopUp("DELETE"));
  settle();
  EXPECT_EQ(toastTexts().back(), "Unknown recovery number");
  EXPECT_EQ(shownNumbers(*recovery).size(), 2u);
}

// The third number is listed, but with a disabled button. tapDeleteOf is used because the tap is
// expected to fail, and neither a pop-up nor a POST may follow.
TEST_F(RecoveryDeleteTest, ANumberWithoutItsIdentifierCannotBeDeleted) {
  const auto recovery = open();
  auto& table = *recovery->tableMobile.lock();
  const auto cell = std::dynamic_pointer_cast<keyvant::PVSettingsMobileCell>(recovery->cellForRow(table, {0, 2}));
  EXPECT_FALSE(cell->buttonAction.lock()->isEnabled());
  EXPECT_FALSE(tapDeleteOf(recovery, 2).succeeded());
  EXPECT_FALSE(popUp());
  EXPECT_TRUE(requestsTo("POST", kNumbersPath + "/").empty());
}

// The list is fetched again between the tap and the answer: the number named at the tap goes.
TEST_F(RecoveryDeleteTest, ARefetchBetweenTapAndAnswerRemovesTheRightNumber) {
  answerDelete("e2", true);
  const auto recovery = open();
  tapDelete(recovery, 1);
  // The new list has "e9" and "e2" while the pop-up opened for "e2" is still waiting. Its DELETE
  // must post to "e2" and take out +1 555 0101, which leaves only +1 555 0109.
  serveNumbers({{"status_code", 200},
                {"mfamobile",
                 {{{"r_mobile", "+1 555 0109"}, {"e_mobile", "e9"}},
                  {{"r_mobile", "+1 555 0101"}, {"e_mobile", "e2"}}}}});
  recovery->viewDidAppear(false);
  settle();
  ASSERT_TRUE(tapPopUp("DELETE"));
  settle();
  EXPECT_EQ(deletes("e2"), 1u);
  EXPECT_EQ(shownNumbers(*recovery), std::vector<std::string>{"+1 555 0109"});
}

}  // namespace
}  // namespace settingstest
