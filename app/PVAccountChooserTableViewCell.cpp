#include "app/PVAccountChooserTableViewCell.h"

#include <algorithm>

#include "app/AppAssets.h"
#include "app/DeleteAccount.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCellMargin = 20;
constexpr double kPhotoSide = 60;
constexpr double kEndSide = 24;
constexpr double kLogoutWidth = 80;
constexpr double kNameHeight = 24;
constexpr double kDetailHeight = 20;

std::shared_ptr<ui::Label> makeLabel(const std::string& font, double size, const std::string& colour) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(AppAssets::font(font, size));
  label->setTextColor(ui::Color::named(colour).value_or(ui::Color::darkText()));
  return label;
}

bool isCurrentAccount(const PVUser& user) {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  return current && current->userEmail == user.userEmail;
}

void setText(const std::weak_ptr<ui::Label>& weak, const std::string& text) {
  if (const auto label = weak.lock()) label->setText(text);
}

}  // namespace

PVAccountChooserTableViewCell::PVAccountChooserTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

std::shared_ptr<PVAccountChooserTableViewCell> PVAccountChooserTableViewCell::make() {
  auto cell = std::make_shared<PVAccountChooserTableViewCell>();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  auto photo = std::make_shared<ui::ImageView>();
  photo->setContentMode(ui::ContentMode::scaleAspectFill);
  auto name = makeLabel("NunitoSans-Bold", 17, "PVDarkTitle");
  auto email = makeLabel("NunitoSans-Regular", 14, "PVDarkTitle");
  auto details = makeLabel("NunitoSans-SemiBold", 13, "PVTabUnselectedColor");
  auto tick = std::make_shared<ui::ImageView>();
  tick->setAccessibilityIdentifier("imageSelected");
  auto logout = std::make_shared<ui::Button>();
  logout->setAccessibilityIdentifier("buttonLogout");
  logout->setTitle(Localized::string("PVSettings_table_signout"));
  logout->setTitleColor(ui::Color::named("PVPink").value_or(ui::Color::red()));
  logout->setTitleFont(AppAssets::font("NunitoSans-Bold", 14));
  logout->setHidden(true);
  logout->addTarget(cell, &PVAccountChooserTableViewCell::logoutClicked, ui::ControlEvent::touchUpInside);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{photo, name, email, details, tick, logout}) {
    cell->contentView()->addSubview(view);
  }
  cell->imageProfile = photo;
  cell->labelUserName = name;
  cell->labelUserEmail = email;
  cell->labelMFADetails = details;
  cell->imageSelected = tick;
  cell->buttonLogout = logout;
  return cell;
}

void PVAccountChooserTableViewCell::setUser(std::shared_ptr<PVUser> user) {
  user_ = std::move(user);
  const auto photo = imageProfile.lock();
  const auto tick = imageSelected.lock();
  if (!user_) {
    for (const auto& label : {labelUserName, labelUserEmail, labelMFADetails}) setText(label, "");
    if (photo) photo->setImage(nullptr);
    if (tick) tick->setImage(nullptr);
    return;
  }
  if (photo) photo->setImage(user_->photoData ? ui::Image::fromData(*user_->photoData) : nullptr);
  setText(labelUserName, user_->profile ? user_->profile->fullName() : "");
  setText(labelUserEmail, user_->userEmail.value_or(""));
  setText(labelMFADetails,
          user_->isMFA() ? user_->modeDetails() : Localized::string("PV_accountChooser_noMFAset"));
  if (tick)
    tick->setImage(ui::Image::named(isCurrentAccount(*user_) ? "select_icon" : "deselect_icon_settings"));
}

void PVAccountChooserTableViewCell::setShowLogoutButton(bool show) {
  showLogoutButton_ = show;
  if (const auto button = buttonLogout.lock()) button->setHidden(!show);
  if (const auto tick = imageSelected.lock()) tick->setHidden(show);
}

void PVAccountChooserTableViewCell::logoutClicked() {
  const auto listener = delegate.lock();
  if (listener && user_) listener->deleteAccount(user_);
}

void PVAccountChooserTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto area = contentView()->bounds();
  const double textX = kCellMargin + kPhotoSide + kCellMargin / 2;
  const double endWidth = showLogoutButton_ ? kLogoutWidth : kEndSide;
  const double endX = area.width() - kCellMargin - endWidth;
  const double textWidth = std::max(0.0, endX - kCellMargin / 2 - textX);
  const double textTop = (area.height() - kNameHeight - 2 * kDetailHeight) / 2;
  if (const auto photo = imageProfile.lock())
    photo->setFrame({kCellMargin, (area.height() - kPhotoSide) / 2, kPhotoSide, kPhotoSide});
  if (const auto name = labelUserName.lock()) name->setFrame({textX, textTop, textWidth, kNameHeight});
  if (const auto email = labelUserEmail.lock())
    email->setFrame({textX, textTop + kNameHeight, textWidth, kDetailHeight});
  if (const auto details = labelMFADetails.lock())
    details->setFrame({textX, textTop + kNameHeight + kDetailHeight, textWidth, kDetailHeight});
  if (const auto tick = imageSelected.lock())
    tick->setFrame(
        {area.width() - kCellMargin - kEndSide, (area.height() - kEndSide) / 2, kEndSide, kEndSide});
  if (const auto logout = buttonLogout.lock())
    logout->setFrame(
        {area.width() - kCellMargin - kLogoutWidth, (area.height() - kEndSide) / 2, kLogoutWidth, kEndSide});
}

}  // namespace keyvant
