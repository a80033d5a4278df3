#pragma once

#include "platform/ui/CollectionReusableView.h"

namespace platform::ui {

// An item of a collection view.
class CollectionViewCell : public CollectionReusableView {
 public:
  using CollectionReusableView::CollectionReusableView;
};

}  // namespace platform::ui
