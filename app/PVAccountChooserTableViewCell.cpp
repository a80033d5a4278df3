/*
 * Builds and fills one row of the account chooser. make creates the views and wires the sign-out
 * button; after that setUser renders an account into them and setShowLogoutButton picks what
 * stands at the row's end. layoutSubviews sets the frames by hand and reads the same flag to
 * decide how much width the texts get. A tap on the sign-out button hands the account kept by
 * setUser to the delegate, which does the actual work. Rows are reused, so whatever one account
 * sets must be overwritten for the next.
 */
#include "app/PVAccountChooserTableViewCell.h"

#include <algorithm>
#include <vector>

#include "app/AppAssets.h"
#include "app/DeleteAccount.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVView.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCellMargin = 20;
constexpr double kPhotoSide = 60;
constexpr double kEndSide = 24;
constexpr double kLogoutWidth = 80;
constexpr double kNameHeight = 24;
constexpr double kDetailHeight = 20;
constexpr double kChooserPhotoCornerRadius = 12;
constexpr const char* kChooserSeparator = " | ";

std::shared_ptr<ui::Label> makeLabel(const std::string& font, double size, const std::string& colour) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(AppAssets::font(font, size));
  label->setTextColor(ui::Color::named(colour).value_or(ui::Color::darkText()));
  return label;
}

void setText(const std::weak_ptr<ui::Label>& weak, const std::string& text) {
  if (const auto label = weak.lock()) label->setText(text);
}

// An account without a profile gives an empty name, so its name label is blank.
std::string chooserFullName(const PVUser& user) { return user.profile ? user.profile->fullName() : ""; }

}  // namespace

// Uses the same identifier under which the scene registers make with the table, and by which the
// chooser asks for rows.
PVAccountChooserTableViewCell::PVAccountChooserTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

std::shared_ptr<PVAccountChooserTableViewCell> PVAccountChooserTableViewCell::make() {
  auto cell = std::make_shared<PVAccountChooserTableViewCell>();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  auto backdrop = std::make_shared<PVView>();
  auto photo = std::make_shared<ui::ImageView>();
  photo->setContentMode(ui::ContentMode::scaleAspectFill);
  // The photo sits inside the backdrop and not beside it, so its frame is relative to the backdrop
  // and moves with it.
  backdrop->addSubview(photo);
  auto name = makeLabel("NunitoSans-Bold", 17, "PVDarkTitle");
  auto email = makeLabel("NunitoSans-Regular", 14, "PVDarkTitle");
  auto details = makeLabel("NunitoSans-SemiBold", 13, "PVTabUnselectedColor");
  auto tick = std::make_shared<ui::ImageView>();
  tick->setAccessibilityIdentifier("imageTick");
  auto close = std::make_shared<ui::Button>();
  close->setAccessibilityIdentifier("buttonClose");
  close->setTitle(Localized::string("PVSettings_table_signout"));
  close->setTitleColor(ui::Color::named("PVPink").value_or(ui::Color::red()));
  close->setTitleFont(AppAssets::font("NunitoSans-Bold", 14));
  // Agrees with showLogoutButton_, which starts as false: a new row shows its tick.
  close->setHidden(true);
  close->addTarget(cell, &PVAccountChooserTableViewCell::buttonCloseTapped, ui::ControlEvent::touchUpInside);
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{backdrop, name, email, details, tick, close}) {
    cell->contentView()->addSubview(view);
  }
  cell->viewImageBG = backdrop;
  cell->imageUser = photo;
  cell->labelUserName = name;
  cell->labelUserEmail = email;
  cell->labelUserMFADetails = details;
  cell->imageTick = tick;
  cell->buttonClose = close;
  // Called by hand, as the row is built in code. It has to come after the outlets are set, since
  // it finds the backdrop through viewImageBG and would otherwise add no shadow.
  cell->awakeFromNib();
  return cell;
}

void PVAccountChooserTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto backdrop = viewImageBG.lock()) UIViewExtension::dropShadow(*backdrop);
}

// Collects the parts in a fixed order and joins them. A passwordless account whose mode is None
// gives just "Passwordless"; with biometry as well, the device's biometry name follows after " |
// ".
std::string PVAccountChooserTableViewCell::summary(const PVUser& user) {
  std::vector<std::string> parts;
  if (user.isPasswordless) parts.emplace_back("Passwordless");
  if (user.isBiometric) parts.push_back(UIDeviceExtension::bioType());
  // A stored value that matches no mode is left out, just like None, so it cannot put an empty
  // part into the text.
  if (const auto mode = MFAModesFromRawValue(user.modePref); mode && *mode != MFAModes::None) {
    parts.push_back(title(*mode));
  }
  if (parts.empty()) return Localized::string("PV_accountChooser_noMFAset");
  std::string joined;
  // The separator goes in only once there is text before it, so the line never starts with one.
  for (const auto& part : parts) joined += (joined.empty() ? "" : kChooserSeparator) + part;
  return joined;
}

void PVAccountChooserTableViewCell::setUser(std::shared_ptr<PVUser> user) {
  if (!user) return;
  user_ = std::move(user);
  const auto backdrop = viewImageBG.lock();
  const auto photo = imageUser.lock();
  if (photo) UIViewExtension::setClipsToBounds(*photo, true);
  if (backdrop) UIViewExtension::dropVioletShadow(*backdrop);
  if (photo) UIViewExtension::dropVioletShadow(*photo);
  setText(labelUserName, chooserFullName(*user_));
  setText(labelUserMFADetails, summary(*user_));
  setText(labelUserEmail, user_->userEmail.value_or(""));
  // Accounts are told apart by their id: two accounts may share an e-mail address, or have none.
  const auto current = PVUserHandler::shared()->getCurrentUser();
  const auto tick = imageTick.lock();
  // With no current account, every row takes the other branch and shows the unfilled tick.
  if (current && current->kuid == user_->kuid) {
    if (tick) tick->setImage(ui::Image::named("select_icon"));
    setText(labelUserName, chooserFullName(*user_));
  } else {
    setUserInteractionEnabled(true);
    if (tick) tick->setImage(ui::Image::named("deselect_icon_settings"));
  }
  showPhoto(*user_);
}

void PVAccountChooserTableViewCell::showPhoto(const PVUser& user) {
  const auto photo = imageUser.lock();
  if (!photo) return;
  // Missing bytes and bytes that give no picture both end as a null image, and so both lead to the
  // avatar.
  const auto image = user.photoData ? ui::Image::fromData(*user.photoData) : nullptr;
  // A reused row must not keep the photo of the account it showed before.
  if (!image) return photo->setImage(ui::Image::named("avatar"));
  photo->setImage(image);
  const auto backdrop = viewImageBG.lock();
  if (backdrop) {
    backdrop->bringSubviewToFront(photo);
    UIViewExtension::dropVioletShadow(*backdrop);
  }
  UIViewExtension::dropVioletShadow(*photo);
  photo->layer().cornerRadius = kChooserPhotoCornerRadius;
  // Aspect fill enlarges a picture until it covers the square, so the longer side runs over: a 120
  // by 60 picture would stick out 30 points left and right. Clipping cuts that off and also makes
  // the rounded corners show.
  UIViewExtension::setClipsToBounds(*photo, true);
}

void PVAccountChooserTableViewCell::setShowLogoutButton(bool show) {
  showLogoutButton_ = show;
  if (const auto button = buttonClose.lock()) button->setHidden(!show);
  // Tick and button share the row's end, so one is hidden whenever the other is shown.
  if (const auto tick = imageTick.lock()) tick->setHidden(show);
}

// Only passes the tap on. A row that was never given an account does nothing, and neither does one
// whose delegate is gone; the row does not change its own look here.
void PVAccountChooserTableViewCell::buttonCloseTapped(ui::Control&) {
  const auto listener = delegate.lock();
  if (listener && user_) listener->deleteAccount(user_);
}

void PVAccountChooserTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto area = contentView()->bounds();
  const double textX = kCellMargin + kPhotoSide + kCellMargin / 2;
  const double endWidth = showLogoutButton_ ? kLogoutWidth : kEndSide;
  const double endX = area.width() - kCellMargin - endWidth;
  // In a row 390 wide the texts start at 90 and get 246 points beside the tick, or 190 beside the
  // wider sign-out button. In a very narrow row the difference turns negative and is held at 0.
  const double textWidth = std::max(0.0, endX - kCellMargin / 2 - textX);
  // Centres the three text lines as one block: in a row 112 high, 24 + 20 + 20 leaves 48, so the
  // name starts at 24.
  const double textTop = (area.height() - kNameHeight - 2 * kDetailHeight) / 2;
  if (const auto backdrop = viewImageBG.lock())
    backdrop->setFrame({kCellMargin, (area.height() - kPhotoSide) / 2, kPhotoSide, kPhotoSide});
  if (const auto photo = imageUser.lock()) photo->setFrame({0, 0, kPhotoSide, kPhotoSide});
  if (const auto name = labelUserName.lock()) name->setFrame({textX, textTop, textWidth, kNameHeight});
  if (const auto email = labelUserEmail.lock())
    email->setFrame({textX, textTop + kNameHeight, textWidth, kDetailHeight});
  if (const auto details = labelUserMFADetails.lock())
    details->setFrame({textX, textTop + kNameHeight + kDetailHeight, textWidth, kDetailHeight});
  // Tick and button are both measured from the right edge, so they end at the same point whichever
  // is visible.
  if (const auto tick = imageTick.lock())
    tick->setFrame(
        {area.width() - kCellMargin - kEndSide, (area.height() - kEndSide) / 2, kEndSide, kEndSide});
  if (const auto close = buttonClose.lock())
    close->setFrame(
        {area.width() - kCellMargin - kLogoutWidth, (area.height() - kEndSide) / 2, kLogoutWidth, kEndSide});
}

}  // namespace keyvant
