#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace searchkit {

// What the screens read of the current theme.
class Theme {
 public:
  virtual ~Theme() = default;
  virtual platform::ui::Color searchKitThemeColor() const = 0;
  // Absent when the theme leaves the bar to the host's navigation-bar configuration.
  virtual std::optional<platform::ui::Color> navigationBarTintColor() const = 0;
  virtual std::string fontName() const = 0;
};

// Holds the current theme, process-wide; readable from any thread.
class ThemeService {
 public:
  // Keeps nothing: reads the host's configuration afresh at each call (a fresh configuration's
  // values before start-up).
  class NormalTheme : public Theme {
   public:
    platform::ui::Color searchKitThemeColor() const override;
    std::optional<platform::ui::Color> navigationBarTintColor() const override;
    std::string fontName() const override;
  };

  static ThemeService& sharedInstance();

  std::shared_ptr<const Theme> theme() const;
  void setTheme(std::shared_ptr<const Theme> theme);

 private:
  ThemeService();

  mutable std::mutex mutex_;
  std::shared_ptr<const Theme> theme_;
};

}  // namespace searchkit
