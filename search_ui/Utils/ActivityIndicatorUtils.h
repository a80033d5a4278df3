#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/View.h"

namespace searchkit {

// A loading spinner with the views that hold it; the screen that owns it places them.
struct ActivityIndicatorUtils {
  std::shared_ptr<platform::ui::View> container = std::make_shared<platform::ui::View>();
  std::shared_ptr<platform::ui::View> loadingView = std::make_shared<platform::ui::View>();
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator =
      std::make_shared<platform::ui::ActivityIndicatorView>();
};

}  // namespace searchkit
