#pragma once

#include "platform/ui/TableViewController.h"
#include "search_ui/Base/KSStyledScreen.h"

namespace searchkit {

// The base of the kit's table screens: the host's bar styled as the plain base does, from the
// theme's own rules only; as the navigation delegate it drops back titles on every shown screen,
// the host's own included, when the host asks.
class KSTableViewController : public KSStyledScreen<platform::ui::TableViewController> {
 public:
  explicit KSTableViewController(platform::ui::TableViewStyle style = platform::ui::TableViewStyle::plain)
      : KSStyledScreen(style) {}

  virtual bool isLightStatusBar() const { return isLightStatusBar_; }
  virtual void setIsLightStatusBar(bool light) { isLightStatusBar_ = light; }

  void viewDidLoad() override;

 protected:
  bool lightStatusBar() const override { return isLightStatusBar(); }

 private:
  bool isLightStatusBar_ = true;
};

}  // namespace searchkit
