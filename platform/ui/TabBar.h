/*
 * Holds what a tab bar shows: the items, the selected one, the colours and the translucency. The
 * setters only store their value, and nothing here checks that the selected item is among the
 * items. TabBarController keeps the two in step by setting both together. The shared appearance is
 * read once, when a bar is made.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

class TabBarItem;

// The bar at the bottom of a tab bar controller, one item per tab.
class TabBar : public View {
 public:
  static constexpr double kHeight = 83;

  // What bars made from now on start with; the appearance proxy of the platform.
  struct Appearance {
    std::optional<Color> barTintColor;
  };
  static Appearance& appearance();
  static void resetAppearance();

  // Copies the colour, so a later change to the appearance leaves existing bars as they are, and
  // setBarTintColor on one bar does not touch the others.
  TabBar() : barTintColor_(appearance().barTintColor) {}

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items) { items_ = std::move(items); }
  const std::shared_ptr<TabBarItem>& selectedItem() const { return selectedItem_; }
  void setSelectedItem(std::shared_ptr<TabBarItem> item) { selectedItem_ = std::move(item); }

  const std::optional<Color>& unselectedItemTintColor() const { return unselectedItemTintColor_; }
  void setUnselectedItemTintColor(std::optional<Color> color) { unselectedItemTintColor_ = std::move(color); }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }

 private:
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::shared_ptr<TabBarItem> selectedItem_;
  std::optional<Color> unselectedItemTintColor_;
  std::optional<Color> barTintColor_;
  bool translucent_ = true;
};

}  // namespace platform::ui
