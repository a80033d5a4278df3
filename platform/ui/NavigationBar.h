#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Image;
class NavigationBarDelegate;
class NavigationItem;

// The bar at the top of a navigation controller: it shows the top screen's navigation item and
// a back button to the one below.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;

  // What bars made from now on start with; the appearance proxy of the platform.
  struct Appearance {
    TextAttributes titleTextAttributes;
    TextAttributes largeTitleTextAttributes;
    std::optional<Color> barTintColor;
    std::optional<Color> tintColor;
    bool isTranslucent = true;
  };
  static Appearance& appearance();
  static void resetAppearance();

  NavigationBar();

  // Takes the bar's own height and the width of the view it lies in, keeping its origin.
  void sizeToFit();

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items) { items_ = std::move(items); }
  virtual std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;
  // The back button's title: the back item's back-button title, else its title, else "Back";
  // none when there is no screen to go back to or the top item hides the back button.
  std::optional<std::string> backButtonTitle() const;
  // Puts the top item's title view in the bar, in place of the one shown before.
  void showTopTitleView();

  const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
  void setTitleTextAttributes(TextAttributes attributes) { titleTextAttributes_ = std::move(attributes); }
  const TextAttributes& largeTitleTextAttributes() const { return largeTitleTextAttributes_; }
  void setLargeTitleTextAttributes(TextAttributes attributes) {
    largeTitleTextAttributes_ = std::move(attributes);
  }
  // The title the accessibility large-content viewer shows for the bar.
  const std::optional<std::string>& largeContentTitle() const { return largeContentTitle_; }
  void setLargeContentTitle(std::optional<std::string> title) { largeContentTitle_ = std::move(title); }
  bool prefersLargeTitles() const { return prefersLargeTitles_; }
  void setPrefersLargeTitles(bool prefers) { prefersLargeTitles_ = prefers; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }
  // Drawn behind the bar for the default metrics; an empty image makes the bar transparent.
  const std::shared_ptr<const Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<const Image> image) { backgroundImage_ = std::move(image); }
  // Drawn beside the back button; none takes the platform's chevron.
  const std::shared_ptr<const Image>& backIndicatorImage() const { return backIndicatorImage_; }
  void setBackIndicatorImage(std::shared_ptr<const Image> image) { backIndicatorImage_ = std::move(image); }
  // The line under the bar; an empty image hides it.
  const std::shared_ptr<const Image>& shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<const Image> image) { shadowImage_ = std::move(image); }
  std::shared_ptr<NavigationBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }
  // Set once a navigation controller takes the bar as its own.
  bool isManagedByNavigationController() const { return managed_; }
  void setManagedByNavigationController() { managed_ = true; }

  // Before system 13 the status bar over the bar takes light content on a black bar.
  enum class BarStyle { standard, black };
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }

 private:
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::weak_ptr<View> shownTitleView_;
  TextAttributes titleTextAttributes_;
  TextAttributes largeTitleTextAttributes_;
  bool prefersLargeTitles_ = false;
  std::optional<std::string> largeContentTitle_;
  std::optional<Color> barTintColor_;
  bool translucent_ = true;
  std::shared_ptr<const Image> backIndicatorImage_;
  std::shared_ptr<const Image> backgroundImage_;
  std::shared_ptr<const Image> shadowImage_;
  BarStyle barStyle_ = BarStyle::standard;
  std::weak_ptr<NavigationBarDelegate> delegate_;
  bool managed_ = false;
};

}  // namespace platform::ui
