/*
 * Builds a drawer cell with an icon above a name, and fills both from the app it is given.
 */
#include "app/PVAppCollectionViewCell.h"

#include "app/LauncherImages.h"
#include "app/MultiUserUtil/PVApps.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {

std::shared_ptr<PVAppCollectionViewCell> PVAppCollectionViewCell::make() {
  auto cell = std::make_shared<PVAppCollectionViewCell>(kReuseIdentifier);
  const auto content = cell->contentView();
  // With 16 on either side the 48 wide icon is centred over the 80 wide name, which starts 4 below
  // the icon's bottom edge at 56.
  auto icon = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{{16, 8}, {48, 48}});
  auto name = std::make_shared<platform::ui::Label>(platform::ui::Rect{{0, 60}, {80, 20}});
  content->addSubview(icon);
  content->addSubview(name);
  cell->imageAppIcon = icon;
  cell->labelAppName = name;
  return cell;
}

void PVAppCollectionViewCell::setApp(std::shared_ptr<PVApps> app) {
  app_ = std::move(app);
  // A null app is still stored, but the name and icon already shown stay.
  if (!app_) return;
  if (const auto name = labelAppName.lock()) name->setText(app_->displayName());
  LauncherImages::load(app_->logoImagePath, imageAppIcon.lock());
}

}  // namespace keyvant
