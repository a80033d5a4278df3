/*
 * Lays out and fills the sign-in preferences shared by the cards of accounts with MFA on. A
 * subclass's make() calls addPreferenceViews() to build three icon rows and two buttons, keeping
 * weak pointers to them in the fields. renderDetails() later writes the account's texts, icons and
 * button titles through those fields, with the tint the subclass returns from preferenceTint(). A
 * tap goes the other way: the button's action hands the card's account to the drawer through
 * askDelegate().
 */
#include "app/PVAuthHomePreferenceCell.h"

#include <vector>

#include "app/MFAModeImages.h"
#include "app/MultiAccountsDelegate.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/UIDeviceExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kPreferenceCellMargin = 16;
constexpr double kPreferenceCellRowHeight = 32;
constexpr double kPreferenceCellIconSide = 24;
constexpr double kPreferenceCellButtonHeight = 40;

}  // namespace

void PVAuthHomePreferenceCell::addPreferenceViews(const std::shared_ptr<ui::View>& content,
                                                  const std::shared_ptr<ui::View>& preferences) {
  auto email = std::make_shared<ui::Label>();
  addCommonViews(content, email);
  labelUserEmail = email;
  const double width = preferences->frame().width();
  std::vector<std::shared_ptr<ui::ImageView>> icons;
  std::vector<std::shared_ptr<ui::Label>> labels;
  for (int row = 0; row < 3; ++row) {
    // Rows start at y 16, 48 and 80: the margin plus 32 for each row above.
    const double y = kPreferenceCellMargin + row * kPreferenceCellRowHeight;
    icons.push_back(std::make_shared<ui::ImageView>(
        ui::Rect{kPreferenceCellMargin, y, kPreferenceCellIconSide, kPreferenceCellIconSide}));
    labels.push_back(std::make_shared<ui::Label>(
        ui::Rect{2 * kPreferenceCellMargin + kPreferenceCellIconSide, y,
                 width - 3 * kPreferenceCellMargin - kPreferenceCellIconSide, kPreferenceCellIconSide}));
    preferences->addSubview(icons.back());
    preferences->addSubview(labels.back());
  }
  // Just under the third row, at 16 + 3 * 32 = 112. Three margins come off the width, left, middle
  // and right, so a width of 348 would give two buttons of (348 - 48) / 2 = 150, the second from x
  // 182 to 332.
  const double buttonsY = kPreferenceCellMargin + 3 * kPreferenceCellRowHeight;
  const double buttonWidth = (width - 3 * kPreferenceCellMargin) / 2;
  auto offline = std::make_shared<ui::Button>(
      ui::Rect{kPreferenceCellMargin, buttonsY, buttonWidth, kPreferenceCellButtonHeight});
  offline->setAccessibilityIdentifier("buttonOfflineSignin");
  auto scan = std::make_shared<ui::Button>(
      ui::Rect{2 * kPreferenceCellMargin + buttonWidth, buttonsY, buttonWidth, kPreferenceCellButtonHeight});
  scan->setAccessibilityIdentifier("buttonSigninPref");
  // The targets take a shared pointer to this cell, so the cell must already be owned by one:
  // make() uses make_shared before calling here, and a constructor could not call this.
  const auto self = sharedAs<PVAuthHomePreferenceCell>();
  offline->addTarget(self, &PVAuthHomePreferenceCell::showTOTP, ui::ControlEvent::touchUpInside);
  scan->addTarget(self, &PVAuthHomePreferenceCell::scanQR, ui::ControlEvent::touchUpInside);
  preferences->addSubview(offline);
  preferences->addSubview(scan);
  // The rows' meaning is fixed here, top to bottom: password, biometrics, MFA mode.
  imagePasswordPref = icons[0];
  labelPasswordPref = labels[0];
  imageBioPref = icons[1];
  labelBioPref = labels[1];
  imageModePref = icons[2];
  labelModePref = labels[2];
  buttonOfflineSignin = offline;
  buttonSigninPref = scan;
}

void PVAuthHomePreferenceCell::renderDetails(const PVUser& user) {
  // A stored mode that matches no known value is shown as None, which hides the scan button.
  const auto mode = MFAModesFromRawValue(user.modePref).value_or(MFAModes::None);
  if (const auto label = labelPasswordPref.lock()) {
    label->setText(Localized::string(user.isPasswordless ? "Common_passwordless" : "Common_withPassword"));
  }
  if (const auto label = labelBioPref.lock()) {
    const auto name = UIDeviceExtension::bioType();
    label->setText(user.isBiometric ? name : Localized::format("Common_no_biometric", name));
  }
  if (const auto label = labelModePref.lock()) label->setText(title(mode));
  if (const auto scan = buttonSigninPref.lock()) {
    // Set both ways, so that rendering an account with QR mode after one without it brings the
    // button back.
    scan->setHidden(mode != MFAModes::ScanQR);
    if (mode == MFAModes::ScanQR) scan->setTitle("Scan");
  }
  if (const auto offline = buttonOfflineSignin.lock()) {
    offline->setTitle(
        Localized::string(mode == MFAModes::TOTP ? "PV_home_GenerateTOTP" : "PV_home_OfflineSigninApproval"));
  }
  const auto tint = preferenceTint();
  setTinted(imagePasswordPref,
            ui::Image::named(user.isPasswordless ? "passwordless_setup-2" : "password_setup-2"), tint);
  setTinted(imageBioPref, UIDeviceExtension::authHomeBioIcon(), tint);
  setTinted(imageModePref, ui::Image::named(setupImageName(mode) + "-1"), tint);
}

void PVAuthHomePreferenceCell::scanQR(ui::Control&) {
  askDelegate([](MultiAccountsDelegate& drawer, const auto& user) { drawer.showScanQR(user); });
}

void PVAuthHomePreferenceCell::showTOTP(ui::Control&) {
  askDelegate([](MultiAccountsDelegate& drawer, const auto& user) { drawer.showTOTP(user); });
}

}  // namespace keyvant
