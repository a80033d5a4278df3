#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActionList.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAttributes.h"

namespace platform::ui {

class Image;
class View;

enum class BarButtonItemStyle { plain, done };
// `action` is the share symbol.
enum class BarButtonSystemItem { done, cancel, edit, save, add, close, action, flexibleSpace, fixedSpace };

// A button in a navigation bar or toolbar: a title, an image, a system item or a custom view,
// with one target-action.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  using Action = ActionList<BarButtonItem>::Action;

  // What items take from the platform's appearance proxy; none where the app set nothing.
  struct Appearance {
    std::optional<TextAttributes> normalTitleTextAttributes;
  };
  static Appearance& appearance();
  static void resetAppearance();

  static std::shared_ptr<BarButtonItem> withTitle(std::string title,
                                                  BarButtonItemStyle style = BarButtonItemStyle::plain,
                                                  Action action = {});
  static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<const Image> image,
                                                  BarButtonItemStyle style = BarButtonItemStyle::plain,
                                                  Action action = {});
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style) { style_ = style; }
  const std::optional<BarButtonSystemItem>& systemItem() const { return systemItem_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The title's font in the normal state; none keeps the bar's.
  const std::optional<Font>& titleFont() const { return titleFont_; }
  void setTitleFont(std::optional<Font> font) { titleFont_ = std::move(font); }
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }
  // The title's attributes in one state; none where the item has its own.
  std::optional<TextAttributes> titleTextAttributes(ControlState state) const;
  void setTitleTextAttributes(TextAttributes attributes, ControlState state) {
    titleTextAttributes_[state] = std::move(attributes);
  }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
  }

  // The title shown: the item's own, else the system item's word; none for spaces and images.
  std::optional<std::string> displayTitle() const;
  bool isSpace() const;

  void setAction(Action action) { action_ = std::move(action); }
  template <class Target, class Method>
  void setTarget(const std::shared_ptr<Target>& target, Method method) {
    action_ = ActionList<BarButtonItem>::bind(target, method);
  }
  bool hasAction() const { return static_cast<bool>(action_); }
  // What a tap on the item does; the bar showing it checks that it is enabled.
  void sendAction();

 private:
  std::optional<std::string> title_;
  std::shared_ptr<const Image> image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  bool enabled_ = true;
  std::optional<Color> tintColor_;
  std::map<ControlState, TextAttributes> titleTextAttributes_;
  std::optional<Font> titleFont_;
  std::string accessibilityIdentifier_;
  Action action_;
};

}  // namespace platform::ui
