/*
 * Builds the compact card that shows sign-in preferences as three icons in a row above a line of
 * text. make() creates the views, stores weak pointers to them and finishes with awakeFromNib();
 * renderDetails() fills the same views from the account. The preferences panel has no buttons, so
 * this code adds no call to the drawer.
 */
#include "app/PVAuthHomeRecoveryCell.h"

#include "app/MFAModeImages.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {

namespace ui = platform::ui;

std::shared_ptr<PVAuthHomeRecoveryCell> PVAuthHomeRecoveryCell::make() {
  auto cell = std::make_shared<PVAuthHomeRecoveryCell>();
  auto content = std::make_shared<ui::View>(ui::Rect{20, 10, kDesignWidth, 200});
  auto email = std::make_shared<ui::Label>();
  cell->addCommonViews(content, email);
  // Starts where the profile strip ends and fills the card: 80 + 120 = 200, the content's height.
  auto preferences = std::make_shared<ui::View>(ui::Rect{0, 80, kDesignWidth, 120});
  auto password = std::make_shared<ui::ImageView>(ui::Rect{16, 16, 24, 24});
  // An icon starts 40 after the one before, its side of 24 plus a gap of 16: x 16, 56, 96.
  auto biometric = std::make_shared<ui::ImageView>(ui::Rect{56, 16, 24, 24});
  auto mode = std::make_shared<ui::ImageView>(ui::Rect{96, 16, 24, 24});
  auto summary = std::make_shared<ui::Label>(ui::Rect{16, 56, kDesignWidth - 32, 40});
  // The casts give the braced list one element type; without them the loop could not deduce it
  // from image views and a label.
  for (const auto& view :
       {std::static_pointer_cast<ui::View>(password), std::static_pointer_cast<ui::View>(biometric),
        std::static_pointer_cast<ui::View>(mode), std::static_pointer_cast<ui::View>(summary)}) {
    preferences->addSubview(view);
  }
  content->addSubview(preferences);
  cell->contentView()->addSubview(content);
  cell->viewContent = content;
  cell->labelEmail = email;
  cell->viewMFAContent = preferences;
  cell->imagePasswordPref = password;
  cell->imageBiometric = biometric;
  cell->imageModePref = mode;
  cell->labelAuthSummary = summary;
  cell->awakeFromNib();
  return cell;
}

void PVAuthHomeRecoveryCell::awakeFromNib() {
  PVAuthHomeAccountCell::awakeFromNib();
  const auto content = viewContent.lock();
  if (!content) return;
  const double radius = content->bounds().width() / 10;
  UIViewExtension::roundCorners(*content, RectCorner::allCorners, radius);
  if (const auto preferences = viewMFAContent.lock()) {
    UIViewExtension::roundCorners(*preferences, RectCorner::allCorners, radius);
  }
  UIViewExtension::dropVioletShadow(*content);
}

void PVAuthHomeRecoveryCell::renderDetails(const PVUser& user) {
  // An unrecognised stored mode falls back to None, so the mode icon still gets a name to look up.
  const auto mode = MFAModesFromRawValue(user.modePref).value_or(MFAModes::None);
  const auto tint = pinkTint();
  setTinted(imagePasswordPref,
            ui::Image::named(user.isPasswordless ? "passwordless_setup-2" : "password_setup-2"), tint);
  setTinted(imageModePref, ui::Image::named(setupImageName(mode) + "-1"), tint);
  if (const auto summary = labelAuthSummary.lock()) summary->setText(user.modeDetails());
  // Shown whether or not biometrics is on: the summary says which.
  setTinted(imageBiometric, UIDeviceExtension::bioIcon(), tint);
}

}  // namespace keyvant
