#pragma once

#include <memory>

#include "KAnalytics/Theme/KACustomAlertTheme.h"
#include "platform/ui/Image.h"

namespace kanalytics {

// The host's look for the SDK's update alert and the window behind a full-window one.
class KAAppUpdateConsentTheme : public KACustomAlertTheme {
 public:
  // Answered with an empty pointer for none.
  virtual std::optional<std::shared_ptr<const platform::ui::Image>> logoImage() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> updateButtonTitleTextAttributes() const {
    return std::nullopt;
  }
  virtual KAThemeAnswer<platform::ui::TextAttributes> remindButtonTitleTextAttributes() const {
    return std::nullopt;
  }
  virtual KAThemeAnswer<platform::ui::TextAttributes> skipButtonTitleTextAttributes() const {
    return std::nullopt;
  }
  virtual KAThemeAnswer<platform::ui::TextAttributes> versionTextAttributes() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::TextAttributes> readMoreTextAttributes() const { return std::nullopt; }
  virtual KAThemeAnswer<platform::ui::Color> windowBGColor() const { return std::nullopt; }
};

}  // namespace kanalytics
