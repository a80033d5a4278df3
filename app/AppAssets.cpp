/*
 * Fills the shared asset catalogue from the constant tables below, so that the app can look up its
 * colours, fonts, images and animations by name. registerAll() walks each table once and takes the
 * loading frames' names from PVUIUtil. font() works apart from the tables: it asks for a font by
 * name and falls back to the system font, so a misspelt name shows up as a different typeface and
 * not as an error.
 */
#include "app/AppAssets.h"

#include <string>
#include <utility>

#include "app/PVUIUtil.h"
#include "app/UIColorExtension.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

struct NamedColor {
  const char* name;
  const char* light;
  const char* dark;
};

// PVShadowColor has eight hex digits where the others have six, so the parser must go on accepting
// both lengths.
constexpr NamedColor kColors[] = {
    {"PVDarkTitle", "1D1D3F", "F5F5FA"},
    {"PVDefaultBG", "FFFFFF", "15151F"},
    {"PVPink", "EE4A72", "F2678A"},
    {"PVTabUnselectedColor", "9A9AB0", "6E6E85"},
    {"PVShadowColor", "331D1D3F", "66000000"},
    {"PVVioletBG", "EEEBFF", "2A2640"},
    {"PVGreen", "0C9F77", "2DBE94"},
    {"PVTextFieldSelectedBG", "E4E1F5", "34304D"},
    {"PVTextFieldNonSelectedBG", "F2F2F7", "23232F"},
};

// Endings of the registered names: "Bold" becomes "NunitoSans-Bold", the full form to register and
// to ask for.
constexpr const char* kFontWeights[] = {"Regular", "Bold",     "Light",    "Medium",
                                        "Thin",    "SemiBold", "ExtraBold"};

// Images registered at 24 by 24; one that needs another size belongs in kSizedImages.
constexpr const char* kImages[] = {"faceid_setup", "touchid_setup", "faceid_setup-2", "touchid_setup-2",
                                   "select_icon", "push_notifications_setup", "deselect_icon_settings",
                                   "tpa_edit", "tpa_delete", "ScanQRTPA", "ManualEntryTPA", "scanqr_failled",
                                   "scanqr_setup", "totp_setup", "passwordless_setup", "password_setup",
                                   "avatar", "deselect_icon", "passwordless_setup-1", "password_setup-1",
                                   "passwordless_setup-2", "password_setup-2", "push_notifications_setup-1",
                                   "scanqr_setup-1", "totp_setup-1", "device_icon", "sessions_icon", "settings_feedback",
                                   "notification_icon", "no_notification", "iPhone_device", "current_device",
                                   "device_makeprimary", "device_delete", "secondary_device", "delete_device",
                                   "map_shield", "web_login", "session_list", "no_session", "qrscan_frame",
                                   // Bar buttons, the password field's eye and the settings rows.
                                   "close_icon", "back_icon", "search_icon-1", "hide_password", "show_password",
                                   "settings_security", "settings_privacy", "settings_recovery", "settings_tour",
                                   "settings_logout",
                                   // Home's header and card buttons.
                                   "add_account_icon", "edit_mode_icon", "arrow_right"};

// Pictures drawn larger than an icon, at the size of the place they fill.
struct SizedImage {
  const char* name;
  // Used for width and height alike, so an entry is square.
  double side;
};

// No name is also in kImages; one listed in both would be registered twice, with two different
// sizes.
constexpr SizedImage kSizedImages[] = {
    {"coach_menu_icon", 60},  {"coach_tap_hand", 120},     {"coach_tap_ring", 120},   {"coach_swipe_hand", 120},
    {"coach_swipe_arrow", 120}, {"support_add_ticket", 32}, {"support_live_chat", 32}, {"support_call", 32}};

constexpr double kLoadingFrameSide = 40;

// The preferred-mode chooser's animations: each mode with this phone's biometry, with and
// without the password.
constexpr const char* kAnimations[] = {
    "pwl_faceid",  "pwl_scanqr_faceid",  "pwl_totp_faceid",  "pwl_touchid", "pwl_scanqr_touchid", "pwl_totp_touchid",
    "pw_faceid",   "pw_scanqr_faceid",   "pw_totp_faceid",   "pw_touchid",  "pw_scanqr_touchid",  "pw_totp_touchid",
    // The onboarding pages, the feature cards, the launcher's placeholder and the update screen.
    "onboarding_passwordless", "onboarding_sso", "onboarding_tpa", "onboarding_ori", "onboarding_with_content",
    "ComingSoon", "Migration"};

// Parses both strings once and keeps the two colours by value in the closure, which picks one
// whenever it is asked with traits. A change between light and dark thus needs no new
// registration, and any style other than dark gets the light colour.
ui::Color lightAndDark(const NamedColor& color) {
  const auto light = UIColorExtension::fromHexString(color.light);
  const auto dark = UIColorExtension::fromHexString(color.dark);
  return ui::Color::dynamic([light, dark](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark : light;
  });
}

}  // namespace

void AppAssets::registerAll() {
  auto& catalog = ui::AssetCatalog::shared();
  for (const auto& color : kColors) catalog.registerColor(color.name, lightAndDark(color));
  for (const auto* weight : kFontWeights) catalog.registerFont(std::string("NunitoSans-") + weight);
  for (const auto* image : kImages) catalog.registerImage(ui::Image::make(image, {24, 24}));
  for (const auto& image : kSizedImages) catalog.registerImage(ui::Image::make(image.name, {image.side, image.side}));
  // The names come from PVUIUtil, so a frame added to its list is registered here with no change
  // to this file.
  for (const auto& frame : PVUIUtil::loadingAnimationImageNames()) {
    catalog.registerImage(ui::Image::make(frame, {kLoadingFrameSide, kLoadingFrameSide}));
  }
  // Animations are registered by name alone, without a size.
  for (const auto* animation : kAnimations) catalog.registerAnimation(animation);
}

platform::ui::Font AppAssets::font(const std::string& name, double size) {
  // The result is a usable font either way, so callers need no check. The argument of value_or is
  // evaluated first, which means the system font is made even when the named one is found.
  return platform::ui::Font::named(name, size).value_or(platform::ui::Font::systemFont(size));
}

}  // namespace keyvant
