/*
 * Builds a chooser row's views and fills them from one account. The cell keeps weak references to
 * its labels and images, so the content view's tree is what holds them alive. Filling can happen
 * again on a reused cell, so setUser sets the texts, tick and touch state afresh for the account
 * it is given, then leaves the picture to showPhoto.
 */
#include "app/Authenticator/PVTPAChooserTableViewCell.h"

#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVView.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using ChooserRow = PVTPAChooserTableViewCell;

}  // namespace

ChooserRow::PVTPAChooserTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

std::shared_ptr<ChooserRow> ChooserRow::make() {
  auto cell = std::make_shared<ChooserRow>();
  const auto content = cell->contentView();
  // In a row 112 high, the 60-high photo starts at 26 and ends at 86, leaving 26 below; the tick,
  // 44 plus half of 24, shares its centre at 56.
  auto photoFrame = addSceneView<PVView>(content, {{20, 26}, {60, 60}});
  cell->viewImageBG = photoFrame;
  cell->imageUser = addSceneView<ui::ImageView>(photoFrame, {{0, 0}, {60, 60}});
  cell->labelUserName = addSceneView<ui::Label>(content, {{96, 30}, {200, 24}});
  cell->labelUserEmail = addSceneView<ui::Label>(content, {{96, 58}, {200, 20}});
  auto tick = addSceneView<ui::ImageView>(content, {{320, 44}, {24, 24}});
  tick->setAccessibilityIdentifier("imageTick");
  cell->imageTick = tick;
  return cell;
}

void ChooserRow::setUser(std::shared_ptr<PVUser> user) {
  if (!user) return;
  user_ = std::move(user);
  const auto photo = imageUser.lock();
  const auto photoFrame = viewImageBG.lock();
  if (photo) UIViewExtension::setClipsToBounds(*photo, true);
  if (photoFrame) UIViewExtension::dropVioletShadow(*photoFrame);
  if (photo) UIViewExtension::dropVioletShadow(*photo);
  setSceneText(labelUserName, user_->profile ? user_->profile->fullName() : "");
  // Touches come back on first, since a reused cell may last have shown the preferred account and
  // been switched off below.
  setUserInteractionEnabled(true);
  setSceneText(labelUserEmail, user_->userEmail.value_or(""));
  // With no preferred account stored, the current one is stored before the comparison below, so
  // the tick can already appear in this pass.
  if (!PreferredSyncAccount::storedKuid()) PreferredSyncAccount::storeCurrentAccount();
  if (const auto tick = imageTick.lock()) {
    const bool preferred = PreferredSyncAccount::storedKuid() == user_->kuid;
    tick->setHidden(!preferred);
    if (preferred) {
      tick->setImage(ui::Image::named("select_icon"));
      setUserInteractionEnabled(false);
    }
  }
  showPhoto(*user_);
}

void ChooserRow::showPhoto(const PVUser& user) {
  const auto image = user.photoData ? ui::Image::fromData(*user.photoData) : nullptr;
  const auto photo = imageUser.lock();
  const auto photoFrame = viewImageBG.lock();
  if (!image || !photo) return;
  photo->setImage(image);
  if (photoFrame) {
    // The photo has to be a subview of the frame for this, which is how make nests them.
    photoFrame->bringSubviewToFront(photo);
    UIViewExtension::dropVioletShadow(*photoFrame);
  }
  UIViewExtension::dropVioletShadow(*photo);
  photo->layer().cornerRadius = kPhotoCornerRadius;
  UIViewExtension::setClipsToBounds(*photo, true);
}

}  // namespace keyvant
