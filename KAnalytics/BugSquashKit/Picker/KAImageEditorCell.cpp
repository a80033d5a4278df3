/*
 * Assembles the photo cell in a factory; a cell constructed directly has null part views, so
 * callers should use make().
 */
#include "KAnalytics/BugSquashKit/Picker/KAImageEditorCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace kanalytics {

std::shared_ptr<KAImageEditorCell> KAImageEditorCell::make() {
  auto cell = std::make_shared<KAImageEditorCell>();
  const auto content = cell->contentView();
  cell->imageView_ = std::make_shared<platform::ui::ImageView>();
  cell->viewGreen_ = std::make_shared<platform::ui::View>();
  cell->doneImage_ = std::make_shared<platform::ui::ImageView>();
  cell->sizeLabel_ = std::make_shared<platform::ui::Label>();
  // Adding order is stacking order: the photo lies lowest, then the shade, the done mark and the
  // size label.
  for (const std::shared_ptr<platform::ui::View>& part : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           cell->imageView_, cell->viewGreen_, cell->doneImage_, cell->sizeLabel_}) {
    content->addSubview(part);
  }
  return cell;
}

}  // namespace kanalytics
