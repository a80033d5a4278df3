#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class AlertController;
}

namespace kanalytics {

// The SDK's platform alerts, one way for every screen that shows one.
class KAAlertFactory {
 public:
  static std::shared_ptr<platform::ui::AlertController> createAlertView(const std::optional<std::string>& title,
                                                                        const std::optional<std::string>& description);
};

}  // namespace kanalytics
