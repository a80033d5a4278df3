#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

// The base of the kit's plain screens: each time one loads or appears it restyles the host's
// navigation bar from the current theme and the host's bar configuration, and, as the navigation
// controller's delegate, drops the back title of shown screens when the host asks for that.
class KSViewController : public platform::ui::ViewController, public platform::ui::NavigationControllerDelegate {
 public:
  virtual bool isLightStatusBar() const { return isLightStatusBar_; }
  virtual void setIsLightStatusBar(bool light) { isLightStatusBar_ = light; }
  virtual std::optional<platform::ui::Color> buttonTintColor() const;
  virtual platform::ui::Color navBGColor() const;

  virtual void configureNavigationbar();
  virtual void configureStatusbar();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override;
  void willShow(platform::ui::NavigationController& navigationController,
                const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;

 private:
  bool isLightStatusBar_ = true;
};

// The base of the query screen: its bar takes the screen's background, or the theme's bar colour
// when the host puts the suggestion bar in the theme colour.
class KSQueryBaseController : public KSViewController {
 public:
  bool isLightStatusBar() const override { return false; }
  void setIsLightStatusBar(bool) override {}
  std::optional<platform::ui::Color> buttonTintColor() const override;
  platform::ui::Color navBGColor() const override;
  void viewWillAppear(bool animated) override;
};

}  // namespace searchkit
