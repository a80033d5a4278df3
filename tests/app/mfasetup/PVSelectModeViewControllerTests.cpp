/*
 * Checks the sheet on which the user picks one of three sign-in modes, through row heights, ticks,
 * animations and the number handed to the delegate. Row index, stored mode and answer are the same
 * number, with -1 for no mode. The tests set up the account and phone first, then present the
 * sheet, then tap, because the sheet takes its starting selection and animations from that state.
 * The delegate here only records, so the sheet stays open after "Done" unless a test closes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVPreferredOptionsDelegate.h"
#include "app/PVSelectModeTableViewCell.h"
#include "app/PVSelectModeViewController.h"
#include "app/UIStoryboardExtension.h"
#include "platform/device/DeviceSettings.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"
#include "tests/app/mfasetup/MFASetupFixture.h"

namespace mfasetuptest {
namespace {

namespace ui = platform::ui;
using Chooser = keyvant::PVSelectModeViewController;

class RecordingOptionsDelegate : public keyvant::PVPreferredOptionsDelegate {
 public:
  // Keeps every answer in order, so a test that compares the list also notices a second or a
  // missing call.
  void didSelectOptions(const std::shared_ptr<Chooser>&, int option) override { options.push_back(option); }
  std::vector<int> options;
};

class ModeChooserTest : public MFASetupFixture {
 protected:
  // The flag and delegate are set before the sheet is presented, since the flag decides which
  // animations it loads. Draining the queue and forcing a layout afterwards gives the rows their
  // cells and final heights.
  std::shared_ptr<Chooser> present(bool passwordless = false) {
    auto chooser = keyvant::UIStoryboardExtension::instantiate<Chooser>("PVSelectModeViewController");
    chooser->isPasswordless = passwordless;
    chooser->delegate = delegate;
    appRoot()->present(chooser, false);
    drainMain();
    chooser->tableModes.lock()->layoutIfNeeded();
    return chooser;
  }
  // Lays the table out first so that a selection made just before is already reflected. The open
  // row measures 280 and a closed one 78.
  static std::vector<double> heights(Chooser& chooser) {
    std::vector<double> rows;
    const auto table = chooser.tableModes.lock();
    table->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) rows.push_back(table->rectForRow({0, row})->height());
    return rows;
  }
  // One entry per row, from the top. A row that has no cell counts as not ticked.
  static std::vector<bool> ticks(Chooser& chooser) {
    std::vector<bool> shown;
    const auto table = chooser.tableModes.lock();
    table->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
      const auto cell = std::dynamic_pointer_cast<keyvant::PVSelectModeTableViewCell>(table->cellForRow({0, row}));
      shown.push_back(cell && !cell->imageTick.lock()->isHidden());
    }
    return shown;
  }
  // Takes the row index, 0 to 2, or -1 for no mode. Call it before present().
  void preferMode(std::int64_t modePref) {
    editAccount(kKuid, [modePref](keyvant::PVUser& user) { user.modePref = modePref; });
  }

  // Held by the fixture as well, so the recorded answers can still be read after the sheet is gone
  // or its delegate is reset.
  std::shared_ptr<RecordingOptionsDelegate> delegate = std::make_shared<RecordingOptionsDelegate>();
};

// The animations by the opener's flag and this phone's biometry.
struct AnimationCase {
  const char* name;
  bool passwordless;
  platform::device::BiometryKind biometry;
  // In row order; the test uses the row number as the index, so three entries are needed.
  std::vector<std::string> animations;
};

void PrintTo(const AnimationCase& each, std::ostream* out) { *out << each.name; }

class ChooserAnimationTest : public ModeChooserTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(ChooserAnimationTest, EachRowPlaysTheAnimationOfItsModeWithThisPhonesBiometry) {
  // Has to precede present(), which is where the animation names are settled.
  setPhone([](auto& phone) { phone.biometry = GetParam().biometry; });
  const auto chooser = present(GetParam().passwordless);
  EXPECT_EQ(chooser->animationStrings, GetParam().animations);
  const auto table = chooser->tableModes.lock();
  for (int row = 0; row < 3; ++row) {
    const auto cell = std::dynamic_pointer_cast<keyvant::PVSelectModeTableViewCell>(table->cellForRow({0, row}));
    ASSERT_NE(cell, nullptr);
    const auto& shown = cell->viewAnimation.lock()->subviews();
    // Exactly one subview: a cell that added an animation each time it was filled would show two
    // or more here.
    ASSERT_EQ(shown.size(), 1u);
    const auto animation = std::dynamic_pointer_cast<ui::AnimationView>(shown.front());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->animationName(), GetParam().animations[static_cast<std::size_t>(row)]);
    EXPECT_TRUE(animation->isAnimationPlaying());
    EXPECT_EQ(animation->loopMode(), ui::AnimationLoopMode::loop);
    EXPECT_EQ(animation->contentMode(), ui::ContentMode::scaleToFill);
  }
}

// The flag gives the prefix, "pwl_" or "pw_", and the biometry the ending. A phone without
// biometry gets the Touch ID files, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Phones, ChooserAnimationTest,
    ::testing::Values(AnimationCase{"PasswordlessFaceID", true, platform::device::BiometryKind::faceID,
                                    {"pwl_faceid", "pwl_scanqr_faceid", "pwl_totp_faceid"}},
                      AnimationCase{"PasswordlessTouchID", true, platform::device::BiometryKind::touchID,
                                    {"pwl_touchid", "pwl_scanqr_touchid", "pwl_totp_touchid"}},
                      AnimationCase{"PasswordFaceID", false, platform::device::BiometryKind::faceID,
                                    {"pw_faceid", "pw_scanqr_faceid", "pw_totp_faceid"}},
                      AnimationCase{"PasswordNoBiometry", false, platform::device::BiometryKind::none,
                                    {"pw_touchid", "pw_scanqr_touchid", "pw_totp_touchid"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeChooserTest, TheStoredModeIsOpenAndTicked) {
  preferMode(1);
  const auto chooser = present();
  // Mode 1 opens the second row, hence 280 in the middle and 78 on both sides.
  EXPECT_EQ(heights(*chooser), (std::vector<double>{78, 280, 78}));
  EXPECT_EQ(ticks(*chooser), (std::vector<bool>{false, true, false}));
  const auto table = chooser->tableModes.lock();
  const auto cell = std::dynamic_pointer_cast<keyvant::PVSelectModeTableViewCell>(table->cellForRow({0, 2}));
  EXPECT_EQ(cell->viewTitle.lock()->text(), "Time-based OTP");
  EXPECT_EQ(cell->viewImage.lock()->image()->name(), "totp_setup");
}

TEST_F(ModeChooserTest, WithoutAModeNoRowOpensAndConfirmingAnswersMinusOne) {
  preferMode(-1);
  const auto chooser = present();
  EXPECT_EQ(heights(*chooser), (std::vector<double>{78, 78, 78}));
  EXPECT_EQ(ticks(*chooser), (std::vector<bool>{false, false, false}));
  // Confirming is possible without a selection; the delegate is still called and gets -1.
  tapOn("Done");
  EXPECT_EQ(delegate->options, std::vector<int>{-1});
}

TEST_F(ModeChooserTest, WithoutAnAccountPushIsPreselected) {
  // An id that matches no account, which differs from an account without a mode: here the first
  // row is preselected, there none is.
  keyvant::PVUserHandler::shared()->setCurrentUserKuid("no-such-account");
  const auto chooser = present();
  EXPECT_EQ(chooser->selectedIndexPath(), (ui::IndexPath{0, 0}));
  EXPECT_EQ(heights(*chooser), (std::vector<double>{280, 78, 78}));
}

TEST_F(ModeChooserTest, SelectingMovesTheTickAndTheOpenRowAndConfirmingAnswersIt) {
  preferMode(0);
  const auto chooser = present();
  ASSERT_TRUE(screen.tapRow({0, 2}));
  drainMain();
  EXPECT_EQ(heights(*chooser), (std::vector<double>{78, 78, 280}));
  EXPECT_EQ(ticks(*chooser), (std::vector<bool>{false, false, true}));
  // A second tap on the row that is already open must neither close it nor take its tick away.
  ASSERT_TRUE(screen.tapRow({0, 2}));
  drainMain();
  EXPECT_EQ(heights(*chooser), (std::vector<double>{78, 78, 280}));
  EXPECT_EQ(ticks(*chooser), (std::vector<bool>{false, false, true}));
  tapOn("Done");
  EXPECT_EQ(delegate->options, std::vector<int>{2});
  // The delegate closes the sheet.
  EXPECT_EQ(appRoot()->presentedViewController(), chooser);
}

TEST_F(ModeChooserTest, WithoutADelegateConfirmingDoesNothingAndDismissingAnswersNothing) {
  const auto chooser = present();
  // Taking the delegate away first shows that "Done" does not close the sheet by itself. It is put
  // back before "Close", so that an answer sent on dismissal would be recorded and fail the last
  // check.
  chooser->delegate.reset();
  tapOn("Done");
  EXPECT_EQ(appRoot()->presentedViewController(), chooser);

  chooser->delegate = delegate;
  tapOn("Close");
  EXPECT_EQ(appRoot()->presentedViewController(), nullptr);
  EXPECT_TRUE(delegate->options.empty());
}

TEST_F(ModeChooserTest, TheSheetIsAsTallAsItsContentAndRoundsOneCornerOnceShown) {
  const auto chooser = present();
  EXPECT_EQ(chooser->contentViewHeight(), chooser->viewTableContent.lock()->bounds().height());
  EXPECT_GT(chooser->contentViewHeight(), 0);
  // The cast gives both list entries the same pointer type, which the braced list needs for its
  // type to be deduced.
  for (const auto& view : {chooser->viewTableContent.lock(), std::static_pointer_cast<ui::View>(chooser->tableModes.lock())}) {
    EXPECT_EQ(view->layer().cornerRadius, 20);
    // Largest x and smallest y name the top right corner, as y grows downwards.
    EXPECT_EQ(view->layer().maskedCorners, ui::kMaxXMinYCorner);
  }
}

}  // namespace
}  // namespace mfasetuptest
