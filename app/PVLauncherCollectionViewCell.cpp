/*
 * Builds a launcher tile in code and fills it from an app. make() creates the views once for a
 * cell and keeps weak references to them; setApp() then writes the texts at once and starts the
 * picture loads, and may be called again when the cell is reused.
 */
#include "app/PVLauncherCollectionViewCell.h"

#include "app/LauncherImages.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/UIViewExtension.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {

namespace {

namespace ui = platform::ui;

}  // namespace

std::shared_ptr<PVLauncherCollectionViewCell> PVLauncherCollectionViewCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<PVLauncherCollectionViewCell>(reuseIdentifier);
  const auto content = cell->contentView();
  auto background = std::make_shared<ui::View>(ui::Rect{{8, 8}, {160, 224}});
  content->addSubview(background);
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{{8, 8}, {144, 100}});
  // The drawing has the same frame as the picture and is added after it, so it lies on top.
  auto drawing = std::make_shared<ui::ImageView>(ui::Rect{{8, 8}, {144, 100}});
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{{8, 116}, {40, 40}});
  // The name starts 8 to the right of the icon: 8 + 40 + 8 = 56.
  auto name = std::make_shared<ui::Label>(ui::Rect{{56, 116}, {96, 40}});
  auto desc = std::make_shared<ui::Label>(ui::Rect{{8, 164}, {144, 48}});
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{picture, drawing, icon, name, desc})
    background->addSubview(view);
  cell->viewApp = background;
  cell->imageAppDesc = picture;
  cell->imageAppLD = drawing;
  cell->imageAppIcon = icon;
  cell->labelAppName = name;
  cell->labelAppDesc = desc;
  return cell;
}

void PVLauncherCollectionViewCell::setApp(std::shared_ptr<PVApps> app) {
  app_ = std::move(app);
  // A null app is stored, but the tile keeps the texts and pictures it had.
  if (!app_) return;
  if (const auto desc = labelAppDesc.lock()) desc->setText(app_->shortTitle);
  if (const auto name = labelAppName.lock()) name->setText(app_->displayName());
  const auto picture = imageAppDesc.lock();
  const auto icon = imageAppIcon.lock();
  if (picture) {
    // The old images are cleared before the loads start; otherwise a reused tile would show the
    // previous app's pictures until the new ones arrive.
    picture->setImage(nullptr);
    UIViewExtension::setClipsToBounds(*picture, true);
  }
  if (icon) icon->setImage(nullptr);
  LauncherImages::load(app_->smallImageURL, picture);
  LauncherImages::load(app_->logoImagePath, icon);
  LauncherImages::loadOrHide(app_->lineDrawingBigImageURL, imageAppLD.lock());
}

}  // namespace keyvant
