/*
 * Builds the row in code: a 40-point icon, then the title 16 points to its right at the same
 * height.
 */
#include "app/PVMFATableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {

std::shared_ptr<PVMFATableViewCell> PVMFATableViewCell::make() {
  auto cell = std::make_shared<PVMFATableViewCell>();
  const auto content = cell->contentView();
  auto icon = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{16, 22, 40, 40});
  auto title = std::make_shared<platform::ui::Label>(platform::ui::Rect{72, 22, 240, 40});
  content->addSubview(icon);
  content->addSubview(title);
  // The cell refers to both views weakly; once the locals go, the content view keeps them alive.
  cell->imageIcon = icon;
  cell->titleLabel = title;
  return cell;
}

}  // namespace keyvant
