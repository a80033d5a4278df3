/*
 * Holds a toolbar's items and appearance values, sharing ownership of the items with whoever else
 * keeps them. Setting the items also changes the bar's subviews, while the style, translucency and
 * tint setters just store their value.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

class BarButtonItem;

enum class BarStyle { standard, black };

// A bar of bar button items; items with a custom view put that view in the bar.
class Toolbar : public View {
 public:
  using View::View;

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  // Replaces the whole list; null items are kept in it but add no view. The change is immediate
  // whatever `animated` says.
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent) { translucent_ = translucent; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }

 private:
  std::vector<std::shared_ptr<BarButtonItem>> items_;
  BarStyle barStyle_ = BarStyle::standard;
  bool translucent_ = true;
  std::optional<Color> barTintColor_;
};

}  // namespace platform::ui
