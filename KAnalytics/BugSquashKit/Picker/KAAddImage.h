#pragma once

#include "platform/ui/CollectionViewCell.h"

namespace kanalytics {

// The grid cell that stands for adding a photo; its look is all in its layout.
class KAAddImage : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "KAAddImage";

  KAAddImage() : CollectionViewCell(kReuseIdentifier) {}
};

}  // namespace kanalytics
