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

  // A fixed dark palette a host may choose.
  class DarkTheme : public Theme {
   public:
    DarkTheme();
    platform::ui::Color searchKitThemeColor() const override { return searchKitThemeColor_; }
    void setSearchKitThemeColor(platform::ui::Color color) { searchKitThemeColor_ = std::move(color); }
    std::optional<platform::ui::Color> navigationBarTintColor() const override {
      return navigationBarTintColor_;
    }
    std::string fontName() const override { return fontName_; }
    void setFontName(std::string name) { fontName_ = std::move(name); }
    const platform::ui::Font& navigationTitleFont() const { return navigationTitleFont_; }
    const platform::ui::Font& titleFont() const { return titleFont_; }
    const platform::ui::Font& subTitleFont() const { return subTitleFont_; }
    const platform::ui::Color& backgroundColor() const { return backgroundColor_; }
    const platform::ui::Color& tintColor() const { return tintColor_; }
    bool navigationBarTranslucent() const { return navigationBarTranslucent_; }
    const platform::ui::Color& navigationTitleColor() const { return navigationTitleColor_; }

   private:
    std::string fontName_;
    platform::ui::Font navigationTitleFont_;
    platform::ui::Font titleFont_;
    platform::ui::Color searchKitThemeColor_;
    platform::ui::Font subTitleFont_;
    platform::ui::Color backgroundColor_;
    platform::ui::Color tintColor_;
    platform::ui::Color navigationBarTintColor_;
    bool navigationBarTranslucent_ = false;
    platform::ui::Color navigationTitleColor_;
  };

  // A fixed light palette a host may choose; its bar is the kit's accent.
  class CustomTheme : public Theme {
   public:
    CustomTheme();
    platform::ui::Color searchKitThemeColor() const override { return searchKitThemeColor_; }
    void setSearchKitThemeColor(platform::ui::Color color) { searchKitThemeColor_ = std::move(color); }
    std::optional<platform::ui::Color> navigationBarTintColor() const override;
    std::string fontName() const override { return fontName_; }
    void setFontName(std::string name) { fontName_ = std::move(name); }

   private:
    std::string fontName_;
    platform::ui::Color searchKitThemeColor_;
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
