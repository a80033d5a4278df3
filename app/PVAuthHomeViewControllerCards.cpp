/*
 * Draws the home for the current account, starting again from the stored record on each redraw.
 * setModeSetupView refreshes the account strip and the labels, then chooses one of four cards from
 * the account's mode, its recovery flag and its device, and last rebuilds the shortcut rows. One
 * home draws every account in turn, so each card function sets the visibility of all the card
 * views, not just its own. The primary and secondary cards fill their rows through the shared
 * drawDeviceCardRows, each passing its own outlets and tint. Outlets are weak, and one that is
 * gone is skipped.
 */
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/UIColorExtension.h"
#include "app/UIDeviceExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// A stored value that matches no mode counts as None, so such an account gets the no-MFA card and
// no backup codes row.
MFAModes homeModeOf(const PVUser& user) {
  return MFAModesFromRawValue(user.modePref).value_or(MFAModes::None);
}

// The push picture is also the fallback for any mode without a case here. None does not get this
// far, since setModeSetupView sends it to the no-MFA card, which has no mode icon.
std::string homeModeImage(MFAModes mode) {
  switch (mode) {
    case MFAModes::ScanQR:
      return "scanqr_setup-1";
    case MFAModes::TOTP:
      return "totp_setup-1";
    default:
      return "push_notifications_setup-1";
  }
}

std::string homeOfflineTitle(MFAModes mode) {
  return Localized::string(mode == MFAModes::TOTP ? "PV_home_GenerateTOTP" : "PV_home_OfflineSigninApproval");
}

// Both texts carry the name of this device's kind of biometrics; without biometrics on the
// account, that name is put into the "no biometric" phrase.
std::string homeBiometryText(const PVUser& user) {
  return user.isBiometric ? UIDeviceExtension::bioType()
                          : Localized::format("Common_no_biometric", UIDeviceExtension::bioType());
}

std::string homePasswordText(const PVUser& user) {
  return Localized::string(user.isPasswordless ? "Common_passwordless" : "Common_withPassword");
}

ui::Color homePink() { return ui::Color::named("PVPink").value_or(ui::Color::systemPurple()); }

// Works for any kind of outlet that has setHidden. The lock keeps the view alive for the call, and
// an outlet that is not connected or already freed is passed over.
template <class Outlet>
void homeSetHidden(const std::weak_ptr<Outlet>& outlet, bool hidden) {
  if (const auto view = outlet.lock()) view->setHidden(hidden);
}

void homeSetText(const std::weak_ptr<ui::Label>& outlet, const std::string& text) {
  if (const auto label = outlet.lock()) label->setText(text);
}

// The icon re-rendered as a template, tinted.
void homeTemplateIcon(const std::weak_ptr<ui::ImageView>& outlet, const std::string& name,
                      const ui::Color& tint) {
  const auto icon = outlet.lock();
  if (!icon) return;
  // A name without a picture clears the icon, so the one drawn for the previous account does not
  // stay.
  const auto image = ui::Image::named(name);
  icon->setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr);
  icon->setTintColor(tint);
}

// The same for a picture already at hand, as with the biometric icons, which UIDeviceExtension
// chooses and not a fixed name.
void homeTemplateIcon(const std::weak_ptr<ui::ImageView>& outlet,
                      const std::shared_ptr<const ui::Image>& image, const ui::Color& tint) {
  const auto icon = outlet.lock();
  if (!icon) return;
  icon->setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr);
  icon->setTintColor(tint);
}

// "Scan" on the card's button for the QR mode; hidden otherwise.
void homeScanButton(const std::weak_ptr<ui::Button>& outlet, MFAModes mode) {
  const auto button = outlet.lock();
  if (!button) return;
  // Hidden first because the button may still be visible from an account that used the QR mode.
  button->setHidden(true);
  if (mode != MFAModes::ScanQR) return;
  button->setHidden(false);
  button->setTitle("Scan");
}

}  // namespace

// Can be called before the screen was ever shown: the view is loaded first, as the outlets used
// below belong to it.
void PVAuthHomeViewController::setModeSetupView() {
  loadViewIfNeeded();
  setupMultiAccountsView();
  setAccountLabels();
  // Only the cards of an account with MFA title the offline sign-in; the home redraws for every
  // account of the drawer, so it goes again wherever none does.
  homeSetHidden(buttonOfflineSignin, true);
  // The record is read from the store and not taken from thisUser, which may still be the account
  // shown before a switch. With no current account the method stops here, and thisUser, the card
  // and the shortcut rows stay as they are.
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  thisUser = user;
  const auto mode = homeModeOf(*user);
  homeSetHidden(viewBannerRecovery, false);
  // The order of the tests matters. No MFA wins over the recovery flag, and recovery wins over the
  // kind of device. An account with MFA but no device record ends up with the secondary card.
  if (mode == MFAModes::None) {
    drawNoMFACard();
  } else if (user->isRecovery) {
    drawRecoveryCard(*user);
  } else if (user->device && user->device->isPrimary) {
    drawPrimaryCard(*user);
  } else {
    drawSecondaryCard(*user);
  }
  // The two arrays run in parallel: a title and its picture share an index, so add to or remove
  // from both together. An account without MFA gets two rows, any other three.
  arrayRows = {Localized::string("Devices_title"), Localized::string("Sessions_title")};
  arrayRowImages = {"device_icon", "sessions_icon"};
  if (mode != MFAModes::None) {
    arrayRows.push_back(Localized::string("PVBackupcodes_title"));
    arrayRowImages.emplace_back("settings_feedback");
  }
}

void PVAuthHomeViewController::drawNoMFACard() {
  homeSetHidden(viewBannerRecovery, true);
  homeSetHidden(viewMFABG, true);
  homeSetHidden(viewMFA, true);
  homeSetHidden(viewNoMFA, false);
  homeSetHidden(viewRecovery, true);
  homeSetHidden(viewSecondary, true);
  homeSetText(labelNoMFA, Localized::string("PV_home_nomfa_description"));
}

void PVAuthHomeViewController::drawRecoveryCard(const PVUser& user) {
  homeSetHidden(viewBannerRecovery, true);
  homeSetHidden(viewMFABG, true);
  homeSetHidden(viewMFA, true);
  homeSetHidden(viewNoMFA, true);
  homeSetHidden(viewRecovery, false);
  homeSetHidden(viewSecondary, true);
  // Lays out at once with the recovery card visible, then marks the view for one more pass, which
  // comes after the texts and icons below are set.
  view()->layoutIfNeeded();
  view()->setNeedsLayout();
  homeSetText(labelRecovery_pref, user.modeDetails());
  homeSetText(labelRecovery_Title, Localized::string("PVHome_recovery_title"));
  // Shown again for an account with biometrics: the same home draws every account.
  homeSetHidden(imageRecovery_biometric, !user.isBiometric);
  const auto pink = homePink();
  homeTemplateIcon(imageRecovery_biometric, UIDeviceExtension::bioIcon(), pink);
  homeTemplateIcon(imageRecovery_password, user.isPasswordless ? "passwordless_setup-1" : "password_setup-1",
                   pink);
  homeTemplateIcon(imageRecovery_mode, homeModeImage(homeModeOf(user)), pink);
}

// The banner on this card shows only when the account may use SMS and has neither a backup number
// nor a passphrase. An unset value counts as not having one. With SMS allowed, the number unset
// and no passphrase, hidden is !(true && true && true), so it shows; adding either one hides it.
void PVAuthHomeViewController::drawPrimaryCard(const PVUser& user) {
  const bool sms = user.isSMSAllowed();
  const bool number = user.hasBackupNumber.value_or(false);
  const bool passphrase = user.hasPassphrase.value_or(false);
  homeSetHidden(viewBannerRecovery, !(sms && !number && !passphrase));
  homeSetHidden(viewMFABG, false);
  homeSetHidden(viewMFA, false);
  homeSetHidden(viewNoMFA, true);
  homeSetHidden(viewRecovery, true);
  homeSetHidden(viewSecondary, true);
  homeSetHidden(viewRestrictSignin, !user.isRestrictSigninEnabled);
  homeSetHidden(buttonEdit, false);
  homeSetText(labelMFATitle, Localized::string("PVHome_MFA_title"));
  // The outlets are matched to DeviceCardRows by position: label then icon for password, biometry
  // and mode, and the scan button last. Swapping two labels would still compile and put the texts
  // in the wrong rows.
  drawDeviceCardRows(user,
                     {labelPasswordless, imagePasswordless, labelBiometric, imageBiometric, labelPreference,
                      imagePreference, buttonSigninPref},
                     UIColorExtension::fromHexString("F8C92E"));
}

// The banner rule is stricter than on the primary card: it hides only when there is a passphrase
// and, where SMS is allowed, a backup number as well. With SMS allowed, a passphrase and no
// number, hidden is true && (false || false), so the banner shows, while the primary card would
// hide it.
void PVAuthHomeViewController::drawSecondaryCard(const PVUser& user) {
  const bool sms = user.isSMSAllowed();
  const bool number = user.hasBackupNumber.value_or(false);
  const bool passphrase = user.hasPassphrase.value_or(false);
  homeSetHidden(viewBannerRecovery, passphrase && (!sms || number));
  homeSetHidden(viewMFABG, true);
  homeSetHidden(viewMFA, true);
  homeSetHidden(viewNoMFA, true);
  homeSetHidden(viewRecovery, true);
  homeSetHidden(viewSecondary, false);
  // The edit button is offered on the primary card only, which shows it again when such an account
  // is drawn.
  homeSetHidden(buttonEdit, true);
  homeSetText(labelSecondaryMFATitle, Localized::string("PVHome_MFA_title") + " (" +
                                          UnicodeText::uppercased(Localized::string("Devices_secondary")) + ")");
  drawDeviceCardRows(
      user,
      {labelSecondaryPasswordPref, imageSecondaryPasswordPref, labelSecondaryBiometric,
       imageSecondaryBiometric, labelSecondaryModePref, imageSecondaryModePref, buttonSecondaryScanQR},
      homePink());
  // The background belongs to this card alone, so it is set here and not in the shared rows, which
  // set only picture and tint.
  const auto paleBlue = UIColorExtension::fromHexString("EAF0FF");
  for (const auto& icon : {imageSecondaryPasswordPref, imageSecondaryBiometric, imageSecondaryModePref}) {
    if (const auto shown = icon.lock()) shown->setBackgroundColor(paleBlue);
  }
}

void PVAuthHomeViewController::drawDeviceCardRows(const PVUser& user, const DeviceCardRows& rows,
                                                  const ui::Color& tint) {
  const auto mode = homeModeOf(user);
  homeSetText(rows.password, homePasswordText(user));
  homeTemplateIcon(rows.passwordIcon, user.isPasswordless ? "passwordless_setup-2" : "password_setup-2",
                   tint);
  homeSetText(rows.biometry, homeBiometryText(user));
  homeTemplateIcon(rows.biometryIcon, UIDeviceExtension::authHomeBioIcon(), tint);
  homeSetText(rows.mode, keyvant::title(mode));
  homeScanButton(rows.scan, mode);
  // Both cards share this one button. setModeSetupView hid it before the card was chosen, so it
  // comes back only for an account drawn through these rows, titled for its mode.
  if (const auto offline = buttonOfflineSignin.lock()) {
    offline->setTitle(homeOfflineTitle(mode));
    offline->setHidden(false);
  }
  homeTemplateIcon(rows.modeIcon, homeModeImage(mode), tint);
}

}  // namespace keyvant
