/*
 * Lets the search screens draw themselves from one replaceable theme. Theme is the read interface:
 * some members have defaults, and the pure ones must come from each palette. NormalTheme asks the
 * host's configuration at each call, while DarkTheme and CustomTheme answer from their own members
 * or constants. A host hands a theme to ThemeService::setTheme, and a screen reads it through
 * theme() or lets the apply methods paint its views and labels. Themes come back as pointers to
 * const, so later changes go through the pointer the host kept.
 */
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace searchkit {

// What the screens, cells and labels read of the current theme. The members a theme leaves out
// answer the kit's own defaults.
class Theme {
 public:
  virtual ~Theme() = default;

  virtual platform::ui::Color viewBackGroundColor() const = 0;
  virtual bool isLightStatusbarStyle() const { return true; }
  virtual platform::ui::Color backgroundColor() const;
  virtual platform::ui::Color tintColor() const;
  // Absent when the theme leaves the bar to the host's navigation-bar configuration.
  virtual std::optional<platform::ui::Color> navigationBarTintColor() const { return std::nullopt; }
  virtual bool navigationBarTranslucent() const { return true; }
  virtual platform::ui::Color searchKitThemeColor() const;
  // Not const, so it cannot be called through the pointer ThemeService::theme() returns; a host
  // that wants to change the colour later must keep its own non-const pointer.
  virtual void setSearchKitThemeColor(platform::ui::Color color) = 0;
  virtual platform::ui::Font navigationTitleFont() const;
  virtual platform::ui::Color navigationTitleColor() const { return platform::ui::Color::black(); }
  virtual platform::ui::Color navigationBarButtonColor() const;
  virtual std::string fontName() const = 0;
  virtual void setFontName(std::string name) = 0;
  // The font named `fontName` at 17 points, else the system font; writes are discarded.
  virtual platform::ui::Font font() const;
  // Empty because the font is derived from fontName; setFontName is the way to change it. Not
  // virtual either, so a subclass can only hide it and a call through Theme still lands here.
  void setFont(const platform::ui::Font&) {}
  virtual platform::ui::Font titleFont() const;
  virtual platform::ui::Color titleColor() const { return platform::ui::Color::black(); }
  // The bold, large and header texts have no default, so a new palette stays abstract until it
  // supplies them.
  virtual platform::ui::Font boldTitleFont() const = 0;
  virtual platform::ui::Color boldTitleColor() const = 0;
  virtual platform::ui::Font subTitleFont() const;
  virtual platform::ui::Color subTitleColor() const { return platform::ui::Color::darkGray(); }
  virtual platform::ui::Font largeSubTitleFont() const = 0;
  virtual platform::ui::Color largeSubTitleColor() const = 0;
  virtual platform::ui::Font headerTitleFont() const = 0;
  virtual platform::ui::Color headerTitleColor() const = 0;
  virtual platform::ui::Font boldHeaderTitleFont() const = 0;
  virtual platform::ui::Color boldHeaderTitleColor() const = 0;
  virtual platform::ui::Font boldLargeHeaderTitleFont() const = 0;
  virtual platform::ui::Color boldLargeHeaderTitleColor() const = 0;
  virtual platform::ui::Font boldExtraLargeTitleFont() const = 0;
  virtual platform::ui::Color boldExtraLargeTitleColor() const = 0;

  // Paints `backgroundColor` (not `viewBackGroundColor`).
  void applyBackgroundColor(const std::vector<std::shared_ptr<platform::ui::View>>& views) const;
  void applyHeadlineStyle(const std::vector<std::shared_ptr<platform::ui::Label>>& labels) const;
  void applyBodyTextStyle(const std::vector<std::shared_ptr<platform::ui::Label>>& labels) const;

  // The font with the bold trait added, or unchanged when the family has no bold face.
  static platform::ui::Font withBoldTrait(const platform::ui::Font& font);
};

// Holds the current theme, process-wide; readable from any thread.
class ThemeService {
 public:
  // Keeps nothing: reads the host's configuration afresh at each call (a fresh configuration's
  // values before start-up), so its colours follow the appearance and the host's later changes.
  class NormalTheme : public Theme {
   public:
    platform::ui::Color viewBackGroundColor() const override;
    bool isLightStatusbarStyle() const override;
    std::optional<platform::ui::Color> navigationBarTintColor() const override;
    bool navigationBarTranslucent() const override;
    platform::ui::Color searchKitThemeColor() const override;
    // Empty because the colour is read from the host's configuration, so a value kept here would
    // have no reader; the override must still exist, as the member is pure in Theme.
    void setSearchKitThemeColor(platform::ui::Color) override {}
    platform::ui::Font navigationTitleFont() const override;
    platform::ui::Color navigationTitleColor() const override;
    std::string fontName() const override;
    void setFontName(std::string) override {}
    platform::ui::Font titleFont() const override { return baseFont(17); }
    platform::ui::Color titleColor() const override;
    // withBoldTrait returns the font unchanged when the family has no bold face, so with such a
    // host font this equals titleFont: both start from baseFont(17).
    platform::ui::Font boldTitleFont() const override { return withBoldTrait(baseFont(17)); }
    // Forwards to the virtual titleColor, as the header colours below do, so a change of the
    // host's title colour reaches all of them together.
    platform::ui::Color boldTitleColor() const override { return titleColor(); }
    platform::ui::Font subTitleFont() const override { return baseFont(16); }
    platform::ui::Color subTitleColor() const override;
    platform::ui::Font largeSubTitleFont() const override { return baseFont(16.5); }
    platform::ui::Color largeSubTitleColor() const override { return subTitleColor(); }
    platform::ui::Font headerTitleFont() const override { return baseFont(18); }
    platform::ui::Color headerTitleColor() const override { return titleColor(); }
    platform::ui::Font boldHeaderTitleFont() const override { return withBoldTrait(baseFont(19)); }
    platform::ui::Color boldHeaderTitleColor() const override { return titleColor(); }
    platform::ui::Font boldLargeHeaderTitleFont() const override { return withBoldTrait(baseFont(20)); }
    platform::ui::Color boldLargeHeaderTitleColor() const override { return titleColor(); }
    platform::ui::Font boldExtraLargeTitleFont() const override { return withBoldTrait(baseFont(24)); }
    platform::ui::Color boldExtraLargeTitleColor() const override { return titleColor(); }

   private:
    // Resolves the host's font through font(), which relies on this class's fontName(), and then
    // changes only the size: for boldExtraLargeTitleFont the 17-point font is resized to 24 and
    // then made bold. The size is a double because largeSubTitleFont asks for 16.5, which an
    // integer would cut to the subtitle's 16.
    platform::ui::Font baseFont(double size) const { return font().withSize(size); }
  };

  // What the dark and custom palettes share: their own font name and theme colour, a light status
  // bar, black bold and header texts in fixed system fonts.
  class FixedTheme : public Theme {
   public:
    bool isLightStatusbarStyle() const override { return true; }
    platform::ui::Color searchKitThemeColor() const override { return searchKitThemeColor_; }
    // Seen from the next searchKitThemeColor() call on. The member is read and written without a
    // lock, so set it before other threads read the theme.
    void setSearchKitThemeColor(platform::ui::Color color) override { searchKitThemeColor_ = std::move(color); }
    std::string fontName() const override { return fontName_; }
    void setFontName(std::string name) override { fontName_ = std::move(name); }
    platform::ui::Color boldTitleColor() const override { return platform::ui::Color::black(); }
    platform::ui::Font largeSubTitleFont() const override { return platform::ui::Font::systemFont(18); }
    platform::ui::Color largeSubTitleColor() const override { return platform::ui::Color::black(); }
    platform::ui::Font headerTitleFont() const override { return platform::ui::Font::systemFont(18); }
    platform::ui::Color headerTitleColor() const override { return platform::ui::Color::black(); }
    platform::ui::Font boldHeaderTitleFont() const override { return platform::ui::Font::boldSystemFont(18); }
    platform::ui::Color boldHeaderTitleColor() const override { return platform::ui::Color::black(); }
    platform::ui::Font boldLargeHeaderTitleFont() const override { return platform::ui::Font::boldSystemFont(20); }
    platform::ui::Color boldLargeHeaderTitleColor() const override { return platform::ui::Color::black(); }
    platform::ui::Font boldExtraLargeTitleFont() const override { return platform::ui::Font::boldSystemFont(23); }
    platform::ui::Color boldExtraLargeTitleColor() const override { return platform::ui::Color::black(); }

   protected:
    // Protected, so this part is built only beneath a palette, which passes the starting theme
    // colour; setSearchKitThemeColor can replace it later.
    explicit FixedTheme(platform::ui::Color searchKitThemeColor);

   private:
    std::string fontName_;
    platform::ui::Color searchKitThemeColor_;
  };

  // A fixed dark palette a host may choose.
  class DarkTheme : public FixedTheme {
   public:
    DarkTheme();
    platform::ui::Color viewBackGroundColor() const override { return platform::ui::Color::black(); }
    platform::ui::Color backgroundColor() const override { return backgroundColor_; }
    // Changes backgroundColor, and with it what applyBackgroundColor paints; viewBackGroundColor
    // stays black.
    void setBackgroundColor(platform::ui::Color color) { backgroundColor_ = std::move(color); }
    platform::ui::Color tintColor() const override { return tintColor_; }
    void setTintColor(platform::ui::Color color) { tintColor_ = std::move(color); }
    std::optional<platform::ui::Color> navigationBarTintColor() const override { return navigationBarTintColor_; }
    // Passing nullopt has a meaning: it leaves the bar to the host's navigation-bar configuration,
    // as Theme's default does.
    void setNavigationBarTintColor(std::optional<platform::ui::Color> color) {
      navigationBarTintColor_ = std::move(color);
    }
    bool navigationBarTranslucent() const override { return navigationBarTranslucent_; }
    void setNavigationBarTranslucent(bool value) { navigationBarTranslucent_ = value; }
    platform::ui::Font navigationTitleFont() const override { return navigationTitleFont_; }
    void setNavigationTitleFont(platform::ui::Font font) { navigationTitleFont_ = std::move(font); }
    platform::ui::Color navigationTitleColor() const override { return navigationTitleColor_; }
    void setNavigationTitleColor(platform::ui::Color color) { navigationTitleColor_ = std::move(color); }
    platform::ui::Font titleFont() const override { return titleFont_; }
    // Stores a whole font, so a later setFontName does not alter it. To change the family
    // everywhere, call the navigation title and subtitle font setters as well.
    void setTitleFont(platform::ui::Font font) { titleFont_ = std::move(font); }
    platform::ui::Color titleColor() const override { return platform::ui::Color::white(); }
    platform::ui::Font boldTitleFont() const override;
    platform::ui::Font subTitleFont() const override { return subTitleFont_; }
    void setSubTitleFont(platform::ui::Font font) { subTitleFont_ = std::move(font); }
    platform::ui::Color subTitleColor() const override { return platform::ui::Color::white(); }

   private:
    platform::ui::Font navigationTitleFont_;
    platform::ui::Font titleFont_;
    platform::ui::Font subTitleFont_;
    platform::ui::Color backgroundColor_;
    platform::ui::Color tintColor_;
    std::optional<platform::ui::Color> navigationBarTintColor_;
    // The opposite of Theme's default, which is true: the dark bar is opaque unless set otherwise.
    bool navigationBarTranslucent_ = false;
    platform::ui::Color navigationTitleColor_;
  };

  // A fixed light palette a host may choose; its bar is the kit's accent.
  class CustomTheme : public FixedTheme {
   public:
    // The class adds no setters, so after construction only the inherited font name and theme
    // colour can change.
    CustomTheme();
    platform::ui::Color viewBackGroundColor() const override { return platform::ui::Color::white(); }
    platform::ui::Color backgroundColor() const override { return platform::ui::Color::white(); }
    platform::ui::Color tintColor() const override;
    std::optional<platform::ui::Color> navigationBarTintColor() const override;
    bool navigationBarTranslucent() const override { return false; }
    platform::ui::Font navigationTitleFont() const override { return platform::ui::Font::boldSystemFont(20); }
    platform::ui::Color navigationTitleColor() const override;
    platform::ui::Font titleFont() const override { return platform::ui::Font::boldSystemFont(20); }
    platform::ui::Color titleColor() const override;
    platform::ui::Font boldTitleFont() const override { return platform::ui::Font::boldSystemFont(16); }
    platform::ui::Font subTitleFont() const override { return platform::ui::Font::systemFont(17); }
    platform::ui::Color subTitleColor() const override;
  };

  // The constructor is private and the mutex makes the object uncopyable, so outside code gets the
  // service here and must hold it by reference.
  static ThemeService& sharedInstance();

  // Returned by value, so the caller shares ownership: a screen that holds the pointer while it
  // lays itself out keeps one valid theme even if setTheme replaces the current one meanwhile.
  std::shared_ptr<const Theme> theme() const;
  // Decides what later theme() calls return; pointers already handed out still lead to the earlier
  // theme.
  void setTheme(std::shared_ptr<const Theme> theme);

  // As the theme's own, reading the current theme anew for every element and property.
  void applyBackgroundColor(const std::vector<std::shared_ptr<platform::ui::View>>& views) const;
  // If setTheme runs on another thread during the call, the first labels can get the old style and
  // the rest the new one. For one consistent look, take theme() once and call the same method on
  // it.
  void applyHeadlineStyle(const std::vector<std::shared_ptr<platform::ui::Label>>& labels) const;
  void applyBodyTextStyle(const std::vector<std::shared_ptr<platform::ui::Label>>& labels) const;

 private:
  ThemeService();

  // Guards the pointer theme_, not the values inside the theme it points to. Mutable so that the
  // const theme() can lock it.
  mutable std::mutex mutex_;
  std::shared_ptr<const Theme> theme_;
};

}  // namespace searchkit
