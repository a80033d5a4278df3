/*
 * Creates bar items in their four forms and answers what a bar needs to show and fire them. Each
 * factory fills only the fields of its form and leaves the rest at their defaults, so the form is
 * told by which optional or pointer is set. The appearance is one mutable object shared by all
 * items, and the items do not copy from it here.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

std::optional<std::string> systemItemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::done:
      return "Done";
    case BarButtonSystemItem::cancel:
      return "Cancel";
    case BarButtonSystemItem::edit:
      return "Edit";
    case BarButtonSystemItem::save:
      return "Save";
    case BarButtonSystemItem::add:
      return "Add";
    case BarButtonSystemItem::close:
      return "Close";
    case BarButtonSystemItem::action:
      return "Share";
    case BarButtonSystemItem::flexibleSpace:
    case BarButtonSystemItem::fixedSpace:
      return std::nullopt;
  }
  // Reached only by a value outside the enumerators; with no default label, the compiler can warn
  // when a new item is not handled.
  return std::nullopt;
}

}  // namespace

BarButtonItem::Appearance& BarButtonItem::appearance() {
  static Appearance appearance;
  return appearance;
}

// Assigns into the same object, so references obtained from appearance() stay valid and see the
// cleared values.
void BarButtonItem::resetAppearance() { appearance() = Appearance{}; }

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style,
                                                        Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<const Image> image,
                                                        BarButtonItemStyle style, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, Action action) {
  auto item = std::make_shared<BarButtonItem>();
  item->systemItem_ = systemItem;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

std::optional<std::string> BarButtonItem::displayTitle() const {
  // A title set later on a system item replaces its standard word; an empty string counts as set,
  // and only nullopt falls through.
  if (title_) return title_;
  if (systemItem_) return systemItemTitle(*systemItem_);
  return std::nullopt;
}

bool BarButtonItem::isSpace() const {
  // An empty optional equals no enumerator, so items without a system item are not spaces.
  return systemItem_ == BarButtonSystemItem::flexibleSpace || systemItem_ == BarButtonSystemItem::fixedSpace;
}

void BarButtonItem::sendAction() {
  if (!action_) return;
  // Calling the copy keeps the running callable alive even if it calls setAction on this item.
  auto action = action_;  // the action may replace itself
  action(*this);
}

std::optional<TextAttributes> BarButtonItem::titleTextAttributes(ControlState state) const {
  const auto found = titleTextAttributes_.find(state);
  // There is no fallback to the normal state or to the shared appearance.
  if (found == titleTextAttributes_.end()) return std::nullopt;
  return found->second;
}

}  // namespace platform::ui
