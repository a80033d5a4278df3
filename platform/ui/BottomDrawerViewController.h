#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

enum class DrawerPosition { collapsed, partiallyRevealed, open, closed };

// What the drawer's content tells its container; the container asks the drawer screen itself.
class BottomDrawerDelegate {
 public:
  virtual ~BottomDrawerDelegate() = default;
  virtual std::vector<DrawerPosition> supportedDrawerPositions() {
    return {DrawerPosition::collapsed, DrawerPosition::partiallyRevealed, DrawerPosition::open};
  }
  virtual double collapsedDrawerHeight(double bottomSafeArea) { return 68 + bottomSafeArea; }
};

// A main screen with a second screen in a drawer pulled up from the bottom.
class BottomDrawerViewController : public ViewController {
 public:
  BottomDrawerViewController(std::shared_ptr<ViewController> contentViewController,
                             std::shared_ptr<ViewController> drawerViewController);

  const std::shared_ptr<ViewController>& primaryContentViewController() const { return content_; }
  const std::shared_ptr<ViewController>& drawerContentViewController() const { return drawer_; }
  // The drawer screen, when it is one.
  std::shared_ptr<BottomDrawerDelegate> drawerDelegate() const;

  DrawerPosition drawerPosition() const { return position_; }
  // A position the drawer does not allow is ignored.
  void setDrawerPosition(DrawerPosition position);
  // The drawer's height when collapsed, as its delegate asks.
  double collapsedHeight() const;

  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  // The drawer at its position, above the tab bar of a tab shell it sits in.
  void layoutDrawer();

  std::shared_ptr<ViewController> content_;
  std::shared_ptr<ViewController> drawer_;
  DrawerPosition position_ = DrawerPosition::collapsed;
};

}  // namespace platform::ui
