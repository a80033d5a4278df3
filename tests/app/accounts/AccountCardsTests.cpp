/*
 * Checks what the account cards and the account chooser's row show for given accounts, and where
 * their buttons send the user's actions. The tests build the cells directly, hand them an account
 * with setUser and then read labels, images and layers back. Accounts mostly come from the
 * sign-out fixture's store, through the account helper. Two recording delegates note the calls
 * they receive, so the tests can compare the action and the account without running the real
 * screens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DeleteAccount.h"
#include "app/MultiAccountsDelegate.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAccountChooserTableViewCell.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVAuthHomeMFACell.h"
#include "app/PVAuthHomeNoMFACell.h"
#include "app/PVAuthHomeRecoveryCell.h"
#include "app/PVAuthHomeSecondaryCell.h"
#include "app/PVView.h"
#include "app/UIColorExtension.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/app/signout/SignOutFixture.h"
#include "tests/app/support/AppUtility.h"
#include "tests/support/ShownView.h"

namespace accountstest {
namespace {

using keyvant::Localized;
using keyvant::PVUser;
namespace ui = platform::ui;

// Writes each call down as an action word and the kuid, such as "scan 1001", in one shared list. A
// single comparison then covers which actions arrived, for whom and in what order.
class CardsRecordingDrawer : public keyvant::MultiAccountsDelegate {
 public:
  void changeCurrentAccount(const std::shared_ptr<PVUser>& user) override {
    calls.push_back("switch " + user->kuid);
  }
  void showScanQR(const std::shared_ptr<PVUser>& user) override { calls.push_back("scan " + user->kuid); }
  void showTOTP(const std::shared_ptr<PVUser>& user) override { calls.push_back("totp " + user->kuid); }
  void setUpMFA(const std::shared_ptr<PVUser>& user) override { calls.push_back("set up " + user->kuid); }
  std::vector<std::string> calls;
};

// Notes the kuid of each account it is asked to delete and deletes nothing, so the account stays
// usable for the rest of the test.
class CardsRecordingChooser : public keyvant::DeleteAccount {
 public:
  void deleteAccount(const std::shared_ptr<PVUser>& user) override { deleted.push_back(user->kuid); }
  std::vector<std::string> deleted;
};

class CardsTest : public signouttest::SignOutFixture {
 protected:
  // An account stored on this phone with these preferences.
  std::shared_ptr<PVUser> account(const std::string& kuid, std::int64_t modePref, bool passwordless,
                                  bool biometric, bool current = false) {
    // The account has to be signed in before it can be edited by its kuid. The preferences are
    // then set in the edit, and the user it returns is what the tests give to the cards.
    signInAccount(kuid, {}, current);
    return editAccount(kuid, [&](PVUser& user) {
      user.modePref = modePref;
      user.isPasswordless = passwordless;
      user.isBiometric = biometric;
    });
  }
  // Gives nullopt both for a view without an image and for an image without a name. The view is
  // locked without a check, so the card that owns it must still be alive.
  static std::optional<std::string> imageName(const std::weak_ptr<ui::ImageView>& view) {
    const auto image = view.lock()->image();
    return image ? image->name() : std::nullopt;
  }
};

// One account's preferences and what a card should show for them. Fields ending in Text or Key
// hold string-table keys, which are localised before comparing, while the image fields are
// compared as they stand. bioNameAlone tells whether the biometric label is the bare name or the
// "no biometric" sentence.
struct PreferenceCase {
  std::int64_t modePref;
  bool passwordless;
  bool biometric;
  std::string passwordText;
  std::string passwordImage;
  bool bioNameAlone;
  std::string modeKey;
  std::string modeImage;
  bool scanShown;
  std::string offlineKey;
};

TEST_F(CardsTest, ThePreferenceCardsShowTheAccountsPreferences) {
  // The rows take in mode 1 (scan), 2 (code) and 0 (push). The scan button belongs to mode 1
  // alone, and mode 2 alone changes the offline button's title to the one for generating a code.
  const std::vector<PreferenceCase> cases = {
      {1, true, true, "Common_passwordless", "passwordless_setup-2", true, "MFA_modes_scanqr",
       "scanqr_setup-1", true, "PV_home_OfflineSigninApproval"},
      {2, false, false, "Common_withPassword", "password_setup-2", false, "MFA_modes_totp", "totp_setup-1",
       false, "PV_home_GenerateTOTP"},
      {0, false, true, "Common_withPassword", "password_setup-2", true, "MFA_modes_push",
       "push_notifications_setup-1", false, "PV_home_OfflineSigninApproval"},
  };
  const auto bio = keyvant::UIDeviceExtension::bioType();
  // Both cells are made once and reused for all the cases, so anything left over from the previous
  // account shows up as a failure: the scan button shown in the first case must be hidden again in
  // the second. Each card is paired with the tint its icons should have.
  const std::vector<std::pair<std::shared_ptr<keyvant::PVAuthHomePreferenceCell>, ui::Color>> cards = {
      {keyvant::PVAuthHomeMFACell::make(), keyvant::UIColorExtension::fromHexString("F8C92E")},
      {keyvant::PVAuthHomeSecondaryCell::make(),
       ui::Color::named("PVPink").value_or(ui::Color::systemPurple())}};
  int next = 1000;
  for (const auto& test : cases) {
    // The number is raised before use, so the cases get the accounts 1001, 1002 and 1003 and do
    // not edit one another's.
    const auto user = account(std::to_string(++next), test.modePref, test.passwordless, test.biometric);
    for (const auto& [card, tint] : cards) {
      const auto name = card->reuseIdentifier() + " " + user->kuid;
      card->setUser(user);
      EXPECT_EQ(card->labelPasswordPref.lock()->text(), Localized::string(test.passwordText)) << name;
      // Without biometrics the first two characters of the localised sentence are replaced by the
      // device's biometry name. The expectation thus relies on the sentence starting with a
      // two-character placeholder.
      EXPECT_EQ(card->labelBioPref.lock()->text(),
                test.bioNameAlone ? bio : Localized::string("Common_no_biometric").replace(0, 2, bio))
          << name;
      EXPECT_EQ(card->labelModePref.lock()->text(), Localized::string(test.modeKey)) << name;
      EXPECT_EQ(card->buttonSigninPref.lock()->isHidden(), !test.scanShown) << name;
      // The title is compared just where the button is visible; on a hidden button it does not
      // matter.
      if (test.scanShown) {
        EXPECT_EQ(card->buttonSigninPref.lock()->currentTitle(), "Scan");
      }
      EXPECT_EQ(card->buttonOfflineSignin.lock()->currentTitle(), Localized::string(test.offlineKey)) << name;
      EXPECT_EQ(imageName(card->imagePasswordPref), test.passwordImage) << name;
      EXPECT_EQ(imageName(card->imageModePref), test.modeImage) << name;
      EXPECT_EQ(imageName(card->imageBioPref), keyvant::UIDeviceExtension::authHomeBioIcon()->name()) << name;
      for (const auto& image : {card->imagePasswordPref, card->imageBioPref, card->imageModePref}) {
        // Template rendering is what makes the tint visible: an image drawn in its original
        // colours would ignore it, and the tint check below would pass without meaning anything.
        EXPECT_EQ(image.lock()->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate) << name;
        EXPECT_EQ(image.lock()->tintColor(), tint) << name;
      }
      EXPECT_EQ(card->labelUserEmail.lock()->text(), user->kuid + "@kelo.test");
      EXPECT_EQ(card->labelUserName.lock()->text(), "Name " + user->kuid);
    }
  }
}

TEST_F(CardsTest, TheRecoveryCardSumsThePreferencesUpInOneLine) {
  const auto user = account("1001", 1, true, false);
  const auto card = keyvant::PVAuthHomeRecoveryCell::make();
  card->setUser(user);
  // Compares with the user's own modeDetails, so this checks that the card passes the text on, not
  // how it is worded.
  EXPECT_EQ(card->labelAuthSummary.lock()->text(), user->modeDetails());
  EXPECT_EQ(imageName(card->imagePasswordPref), "passwordless_setup-2");
  EXPECT_EQ(imageName(card->imageModePref), "scanqr_setup-1");
  // Shown although biometrics is off: the summary says so.
  EXPECT_EQ(imageName(card->imageBiometric), keyvant::UIDeviceExtension::bioIcon()->name());
  for (const auto& image : {card->imagePasswordPref, card->imageBiometric, card->imageModePref}) {
    EXPECT_EQ(image.lock()->tintColor(), ui::Color::named("PVPink").value_or(ui::Color::systemPurple()));
  }
  EXPECT_EQ(card->labelEmail.lock()->text(), "1001@kelo.test");
}

TEST_F(CardsTest, EveryCardIsRoundedFromItsDesignWidth) {
  // All four kinds of card are held to the same radius, a tenth of the shared design width, so a
  // change of that width moves the expected value too.
  const double radius = keyvant::PVAuthHomeAccountCell::kDesignWidth / 10;
  const auto mfa = keyvant::PVAuthHomeMFACell::make();
  EXPECT_EQ(mfa->viewContent.lock()->layer().cornerRadius, radius);
  // The inner panel leaves its bottom right corner square, whereas the secondary card below rounds
  // all four.
  EXPECT_EQ(mfa->viewMFAContent.lock()->layer().maskedCorners,
            keyvant::RectCorner::topLeft | keyvant::RectCorner::topRight | keyvant::RectCorner::bottomLeft);
  const auto secondary = keyvant::PVAuthHomeSecondaryCell::make();
  EXPECT_EQ(secondary->viewContent.lock()->layer().cornerRadius, radius);
  EXPECT_EQ(secondary->viewContent.lock()->layer().maskedCorners, keyvant::RectCorner::allCorners);
  EXPECT_EQ(keyvant::PVAuthHomeNoMFACell::make()->viewContent.lock()->layer().cornerRadius, radius);
  // On the recovery card the radius sits on viewMFAContent, not on viewContent as on the other
  // three.
  EXPECT_EQ(keyvant::PVAuthHomeRecoveryCell::make()->viewMFAContent.lock()->layer().cornerRadius, radius);
}

TEST_F(CardsTest, OnlyTheCurrentAccountsCardIsTicked) {
  const auto current = account("1001", -1, false, false, true);
  const auto other = account("2002", 0, false, false);
  const auto card = keyvant::PVAuthHomeNoMFACell::make();
  // One card shows both accounts in turn, so the tick has to be taken away again and not merely
  // set.
  card->setUser(current);
  EXPECT_EQ(card->buttonTick.lock()->currentImage()->name(), "select_icon");
  card->setUser(other);
  EXPECT_EQ(card->buttonTick.lock()->currentImage()->name(), "deselect_icon");
}

TEST_F(CardsTest, ActionsGoToTheDrawerWithTheCardsAccount) {
  const auto user = account("1001", 1, false, false);
  const auto card = keyvant::PVAuthHomeMFACell::make();
  card->setUser(user);
  ui::Button sender;
  // No drawer yet: nothing happens.
  card->scanQR(sender);
  card->showTOTP(sender);
  card->makeCurrentAccount(sender);
  const auto drawer = std::make_shared<CardsRecordingDrawer>();
  card->delegate = drawer;
  card->scanQR(sender);
  card->showTOTP(sender);
  card->makeCurrentAccount(sender);
  // Six actions were sent but three are expected, which proves that those sent before there was a
  // drawer were dropped and not kept for later.
  EXPECT_EQ(drawer->calls, (std::vector<std::string>{"scan 1001", "totp 1001", "switch 1001"}));
}

TEST_F(CardsTest, APhotoIsDrawnAfterTheRestOfTheCardAndOnlyForTheAccountShown) {
  const auto withPhoto = account("1001", 0, false, false);
  const auto without = account("2002", 0, false, false);
  // The photo is put into the stored account after both accounts exist; 2002 stays without one.
  editAccount("1001", [](PVUser& user) { user.photoData = apptest::onePixelPNG(); });
  const auto card = keyvant::PVAuthHomeSecondaryCell::make();
  // An edit that changes nothing, used to get the stored account as it is now, for comparing its
  // photo data below.
  const auto stored = editAccount("1001", [](PVUser&) {});
  card->setUser(withPhoto);
  EXPECT_FALSE(card->imageUser.lock()->image());
  // Runs the work waiting on the main queue, which is where the photo gets drawn. Before this the
  // view has no image; after it, the photo.
  drainMain();
  ASSERT_TRUE(card->imageUser.lock()->image());
  EXPECT_EQ(card->imageUser.lock()->image()->data(), *stored->photoData);
  // A reused card shows no photo of the account it showed before, and a late photo of that
  // account does not draw over the new one.
  card->setUser(withPhoto);
  // The account changes before the main queue has run, so the photo of 1001 is still waiting when
  // 2002 is shown. The placeholder is checked twice: at once, and again after the late photo has
  // had its chance to draw.
  card->setUser(without);
  EXPECT_EQ(imageName(card->imageUser), "avatar");
  drainMain();
  EXPECT_EQ(imageName(card->imageUser), "avatar");
}

// The account chooser's row.

struct SummaryCase {
  bool passwordless;
  bool biometric;
  std::int64_t modePref;
  // The pieces of the summary in the order they are joined; an empty list stands for an account
  // with nothing to sum up.
  std::vector<std::string> parts;
};

TEST_F(CardsTest, TheChooserRowSumsUpHowTheAccountSignsIn) {
  const auto bio = keyvant::UIDeviceExtension::bioType();
  const auto push = Localized::string("MFA_modes_push");
  const auto totp = Localized::string("MFA_modes_totp");
  // Signing in with a password adds no piece of its own. Modes -1 and 7 add none either, so an
  // unknown mode is treated like no mode.
  const std::vector<SummaryCase> cases = {
      {true, true, 0, {"Passwordless", bio, push}},
      {true, true, -1, {"Passwordless", bio}},
      {true, false, 2, {"Passwordless", totp}},
      {true, false, -1, {"Passwordless"}},
      {false, true, 1, {bio, Localized::string("MFA_modes_scanqr")}},
      {false, true, -1, {bio}},
      {false, false, 2, {totp}},
      {false, false, -1, {}},
      {false, false, 7, {}},
  };
  for (const auto& test : cases) {
    // The summary depends on the user's fields alone, so a user built on the spot will do and
    // nothing is stored.
    PVUser user("1001");
    user.isPasswordless = test.passwordless;
    user.isBiometric = test.biometric;
    user.modePref = test.modePref;
    std::string expected;
    // The separator goes in only once there is text before it: "Passwordless" and the push text
    // become "Passwordless | " followed by the push text, with none at either end.
    for (const auto& part : test.parts) expected += (expected.empty() ? "" : " | ") + part;
    if (expected.empty()) expected = Localized::string("PV_accountChooser_noMFAset");
    EXPECT_EQ(keyvant::PVAccountChooserTableViewCell::summary(user), expected)
        << test.passwordless << test.biometric << test.modePref;
  }
}

TEST_F(CardsTest, TheChooserRowTicksTheCurrentAccountByItsId) {
  const auto current = account("1001", 0, false, false, true);
  const auto twin = account("2002", 0, false, false);
  // With the same address on both accounts, a row that compared addresses would tick the twin as
  // well.
  twin->userEmail = current->userEmail;
  const auto row = keyvant::PVAccountChooserTableViewCell::make();
  row->setUser(current);
  EXPECT_EQ(imageName(row->imageTick), "select_icon");
  row->setUser(twin);
  EXPECT_EQ(imageName(row->imageTick), "deselect_icon_settings");
  EXPECT_TRUE(row->isUserInteractionEnabled());
  // Mode 0 with neither passwordless nor biometrics leaves the push text as the whole summary.
  EXPECT_EQ(row->labelUserMFADetails.lock()->text(), Localized::string("MFA_modes_push"));
  // Without photo data the row shows the placeholder, not the photo of a row it showed before.
  EXPECT_EQ(imageName(row->imageUser), "avatar");
}

TEST_F(CardsTest, TheChooserRowShowsAPhotoThatDecodes) {
  const auto user = account("1001", 0, false, false);
  user->photoData = apptest::onePixelPNG();
  const auto row = keyvant::PVAccountChooserTableViewCell::make();
  row->setUser(user);
  // No main queue work is run first: the row is expected to have its photo as soon as setUser
  // returns, unlike the card tested above.
  ASSERT_TRUE(row->imageUser.lock()->image());
  EXPECT_EQ(row->imageUser.lock()->image()->data(), *user->photoData);
  EXPECT_EQ(row->imageUser.lock()->layer().cornerRadius, 12);
  // The photo must be the last subview, which puts it in front of its siblings in the background
  // view.
  EXPECT_EQ(row->viewImageBG.lock()->subviews().back(), row->imageUser.lock());
}

TEST_F(CardsTest, TheChooserRowKeepsItselfWithoutAnAccountAndSignsOutThroughItsChooser) {
  const auto user = account("1001", 0, false, false);
  const auto row = keyvant::PVAccountChooserTableViewCell::make();
  row->setUser(user);
  const auto name = row->labelUserName.lock()->text();
  // A null account is ignored: the row keeps the earlier user and the text already shown.
  row->setUser(nullptr);
  EXPECT_EQ(row->user(), user);
  EXPECT_EQ(row->labelUserName.lock()->text(), name);
  // The sign-out button and the tick take turns: showing one hides the other, in both directions.
  for (const bool signOut : {true, false}) {
    row->setShowLogoutButton(signOut);
    EXPECT_EQ(row->buttonClose.lock()->isHidden(), !signOut);
    EXPECT_EQ(row->imageTick.lock()->isHidden(), signOut);
  }
  // The sign-out button, shown, tapped without a delegate and then with one.
  row->setShowLogoutButton(true);
  // Sized as the chooser's table sizes its rows.
  row->setFrame({0, 0, 375, keyvant::PVAccountChooserViewController::kRowHeight});
  // The taps need the row on display, so this holder has to live until the last of them.
  const testsupport::ShownView shown(row);
  ASSERT_TRUE(testsupport::tapByName(*row->buttonClose.lock()).succeeded());
  const auto chooser = std::make_shared<CardsRecordingChooser>();
  row->delegate = chooser;
  ASSERT_TRUE(testsupport::tapByName(*row->buttonClose.lock()).succeeded());
  // A single entry after two taps shows that the one made without a delegate had no effect, then
  // or later.
  EXPECT_EQ(chooser->deleted, std::vector<std::string>{"1001"});
}

}  // namespace
}  // namespace accountstest
