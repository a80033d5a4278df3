#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchkit {

// One button of the quick-action bar: its action and the image view that fills it. It is the
// delegate of the tap on it. Main thread.
class QuickActionCVCell : public platform::ui::CollectionViewCell,
                          public platform::ui::GestureRecognizerDelegate {
 public:
  // A cell with its image view pinned to its four edges.
  static std::shared_ptr<QuickActionCVCell> make(platform::ui::Rect frame = {});

  QuickActions menuAction = QuickActions::openMoreOptions;
  // Made on first use, with a clear background.
  const std::shared_ptr<platform::ui::ImageView>& imageview();

  using CollectionViewCell::CollectionViewCell;

 private:
  std::shared_ptr<platform::ui::ImageView> imageview_;
};

}  // namespace searchkit
