#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class ImageView;
}

namespace kanalytics {

// A photo of the picker's grid with its tick mark and the shade over a ticked photo.
class KAImagePickerCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KAImagePickerCell";

  static std::shared_ptr<KAImagePickerCell> make();
  KAImagePickerCell() : CollectionViewCell(kReuseIdentifier) {}

  const std::shared_ptr<platform::ui::ImageView>& imgCheck() const { return imgCheck_; }
  const std::shared_ptr<platform::ui::View>& viewGreen() const { return viewGreen_; }
  std::shared_ptr<platform::ui::ImageView> imageView() const { return imageView_.lock(); }
  // The shade over the whole photo, the tick in its top right corner.
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::ui::ImageView> imgCheck_;
  std::shared_ptr<platform::ui::View> viewGreen_;
  std::weak_ptr<platform::ui::ImageView> imageView_;
};

}  // namespace kanalytics
