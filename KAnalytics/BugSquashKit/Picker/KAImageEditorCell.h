#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace kanalytics {

// A grid cell of an edited photo: the photo, its shade and done mark, and its size.
class KAImageEditorCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KAImageEditorCell";

  static std::shared_ptr<KAImageEditorCell> make();
  KAImageEditorCell() : CollectionViewCell(kReuseIdentifier) {}

  const std::shared_ptr<platform::ui::View>& viewGreen() const { return viewGreen_; }
  const std::shared_ptr<platform::ui::ImageView>& doneImage() const { return doneImage_; }
  const std::shared_ptr<platform::ui::Label>& sizeLabel() const { return sizeLabel_; }
  const std::shared_ptr<platform::ui::ImageView>& imageView() const { return imageView_; }

 private:
  std::shared_ptr<platform::ui::View> viewGreen_;
  std::shared_ptr<platform::ui::ImageView> doneImage_;
  std::shared_ptr<platform::ui::Label> sizeLabel_;
  std::shared_ptr<platform::ui::ImageView> imageView_;
};

}  // namespace kanalytics
