/*
 * Stacks a drawer screen over a main screen and sizes it from the current position. The drawer
 * screen may itself implement the delegate, which then decides the allowed positions and the
 * collapsed height; otherwise a plain BottomDrawerDelegate supplies the defaults. Position
 * changes, loading and appearing all end in layoutDrawer, which works out the frames afresh.
 */
#include "platform/ui/BottomDrawerViewController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace platform::ui {

BottomDrawerViewController::BottomDrawerViewController(std::shared_ptr<ViewController> contentViewController,
                                                       std::shared_ptr<ViewController> drawerViewController)
    : content_(std::move(contentViewController)), drawer_(std::move(drawerViewController)) {}

std::shared_ptr<BottomDrawerDelegate> BottomDrawerViewController::drawerDelegate() const {
  // Null both when there is no drawer and when the drawer screen does not implement the delegate.
  return std::dynamic_pointer_cast<BottomDrawerDelegate>(drawer_);
}

void BottomDrawerViewController::setDrawerPosition(DrawerPosition position) {
  const auto delegate = drawerDelegate();
  const auto allowed = delegate ? delegate->supportedDrawerPositions() : BottomDrawerDelegate().supportedDrawerPositions();
  // The default list lacks `closed`, so closing works only with a delegate that lists it.
  if (std::find(allowed.begin(), allowed.end(), position) == allowed.end()) return;
  position_ = position;
  // Before loading, the position is only recorded; loadView applies it.
  if (isViewLoaded()) layoutDrawer();
}

double BottomDrawerViewController::collapsedHeight() const {
  const auto delegate = drawerDelegate();
  const double safeArea = Application::shared().device().bottomSafeAreaInset;
  return delegate ? delegate->collapsedDrawerHeight(safeArea) : BottomDrawerDelegate().collapsedDrawerHeight(safeArea);
}

void BottomDrawerViewController::loadView() {
  ViewController::loadView();
  // The order matters: the drawer's view is added last and so lies over the content.
  for (const auto& screen : {content_, drawer_}) {
    if (!screen) continue;
    addChild(screen);
    view()->addSubview(screen->view());
    screen->didMove(sharedAs<BottomDrawerViewController>());
  }
  layoutDrawer();
}

void BottomDrawerViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  layoutDrawer();
}

void BottomDrawerViewController::layoutDrawer() {
  const auto bounds = view()->bounds();
  if (content_) content_->view()->setFrame(bounds);
  if (!drawer_) return;
  const auto tabs = tabBarController();
  const auto bar = tabs ? tabs->tabBar() : nullptr;
  const double bottom = bounds.height() - (bar && !bar->isHidden() ? bar->frame().height() : 0);
  // With bounds 800 high and a visible tab bar of 80, `bottom` is 720: open fills 0 to 720, partly
  // revealed 360 to 720, and the default collapsed height with a safe area of 34 is 102, so the
  // drawer starts at 618. Closed leaves a frame of zero height.
  double height = collapsedHeight();
  if (position_ == DrawerPosition::open) height = bottom;
  if (position_ == DrawerPosition::partiallyRevealed) height = bottom / 2;
  if (position_ == DrawerPosition::closed) height = 0;
  drawer_->view()->setFrame(Rect{{0, bottom - height}, {bounds.width(), height}});
}

}  // namespace platform::ui
