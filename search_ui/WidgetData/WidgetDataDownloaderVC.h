#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace searchkit {

// The screen that holds the user while the widget data downloads.
class WidgetDataDownloaderVC : public platform::ui::ViewController {
 public:
  static std::shared_ptr<WidgetDataDownloaderVC> vcInstanceFromStoryboard() {
    return std::make_shared<WidgetDataDownloaderVC>();
  }
};

}  // namespace searchkit
