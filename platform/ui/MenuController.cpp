/*
 * Shows the shared edit menu by adding a MenuView to a window, and hides it by taking that view
 * out. When laid out, the view asks the window's first responder which items apply, rebuilds its
 * buttons if they changed, and places itself by the target rectangle the controller holds. A
 * tapped button calls back into the controller, which performs the action and hides the menu.
 */
#include "platform/ui/MenuController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

struct MenuItem {
  const char* action;
  const char* title;
};

constexpr MenuItem kItems[] = {{MenuController::kCopyAction, MenuController::kCopyTitle}};
constexpr double kItemWidth = 72;
constexpr double kItemHeight = 36;
// Between the menu and the rectangle it points at.
constexpr double kGap = 4;
// Over everything else the window holds.
constexpr double kMenuZPosition = 10000;

// The menu's bar: an item for each action the first responder can perform when it lays out, over
// the target rectangle.
class MenuView : public View {
 public:
  void layoutSubviews() override {
    const auto window = this->window();
    const auto responder = window ? window->firstResponder() : nullptr;
    std::vector<const MenuItem*> offered;
    for (const auto& item : kItems) {
      if (responder && responder->canPerformAction(item.action)) offered.push_back(&item);
    }
    // The pointers lead into the static item table, so comparing the lists tells whether the offer
    // changed; the same offer keeps its buttons.
    if (offered != shown_) showItems(offered);
    if (window) place(*window);
  }

 private:
  void showItems(const std::vector<const MenuItem*>& items) {
    for (const auto& subview : subviews()) subview->removeFromSuperview();
    shown_ = items;
    double x = 0;
    for (const auto* item : items) {
      auto button = std::make_shared<Button>(Rect{x, 0, kItemWidth, kItemHeight});
      button->setTitle(std::string(item->title));
      button->addAction([action = std::string(item->action)](Control&) { MenuController::shared().choose(action); },
                        ControlEvent::touchUpInside);
      addSubview(button);
      x += kItemWidth;
    }
  }

  // Over the target rectangle, else under it, within the window's width.
  void place(const Window& window) {
    auto& menu = MenuController::shared();
    const auto target = menu.targetView();
    const Rect rect = menu.targetRect();
    const Point origin = target ? target->convertToWindow(rect.origin) : rect.origin;
    const Rect pointedAt{origin, rect.size};
    const double width = kItemWidth * static_cast<double>(shown_.size());
    const Rect room = window.bounds();
    // Centred on the target but kept in the window: with one item, 72 wide, in a window from 0 to
    // 320, a centre at 10 gives -26, held to 0, and one at 310 gives 274, held to 248. The inner
    // max keeps the upper bound from dropping below the lower one, which std::clamp does not
    // allow, when the menu is wider than the window.
    const double x = std::clamp(pointedAt.midX() - width / 2, room.minX(), std::max(room.minX(), room.maxX() - width));
    const double above = pointedAt.minY() - kGap - kItemHeight;
    // A target top at 100 puts the menu at 60; one at 30 would give -10, so the menu goes under
    // the target instead.
    const double y = above >= room.minY() ? above : pointedAt.maxY() + kGap;
    const Rect placed{x, y, width, kItemHeight};
    if (placed != frame()) setFrame(placed);
  }

  std::vector<const MenuItem*> shown_;
};

}  // namespace

MenuController& MenuController::shared() {
  static MenuController menu;
  return menu;
}

void MenuController::setMenuVisible(bool visible, bool) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    const auto target = targetView();
    const auto window = target && target->window() ? target->window() : Application::shared().keyWindow();
    if (!window) return;
    view_ = std::make_shared<MenuView>();
    view_->layer().zPosition = kMenuZPosition;
    window->addSubview(view_);
    view_->setNeedsLayout();
    return;
  }
  // The member is emptied first, so code run by the removal finds no menu view. It is already null
  // if no window was found on showing; the notification is posted all the same.
  if (const auto shown = std::exchange(view_, nullptr)) shown->removeFromSuperview();
  NotificationCenter::defaultCenter().post(kDidHideMenuNotification, this);
}

void MenuController::setTargetRect(Rect rect, const std::shared_ptr<View>& view) {
  targetRect_ = rect;
  targetView_ = view;
  if (view_) view_->setNeedsLayout();
}

void MenuController::choose(const std::string& action) {
  const auto window = view_ ? view_->window() : nullptr;
  const auto responder = window ? window->firstResponder() : nullptr;
  // Asked again, as the first responder may have changed since layout; the menu hides whether or
  // not the action was performed.
  if (responder && responder->canPerformAction(action)) responder->performAction(action);
  setMenuVisible(false, true);
}

void MenuController::reset() {
  // Assigning a fresh controller only drops this reference, so the view has to leave its window
  // first. No notification is posted.
  if (view_) view_->removeFromSuperview();
  *this = MenuController();
}

}  // namespace platform::ui
