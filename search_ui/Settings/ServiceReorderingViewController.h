#pragma once

#include <memory>
#include <string>

#include "search_ui/Settings/ReorderingViewController.h"

namespace searchkit {

class WidgetDataFailureNotice;

// The service order editor: "Include" holds the user's ordered services (the fixed "all" tab
// left out), "More Apps" the removed ones. Saving stores both lists and has the results screen
// search again and rebuild its tabs; leaving drops the excluded services' results and resets an
// excluded default to "all". A user id that is not a decimal number shows empty lists and stores
// nothing.
class ServiceReorderingViewController : public ReorderingViewController, public AppReorderingDataSource {
 public:
  using Apps = AppReorderingDataSource::Apps;

  // The initial screen of the storyboard "ReorderingViewController" made a service editor; none
  // when the storyboard gives no reorder screen.
  static std::shared_ptr<ServiceReorderingViewController> vcInstanceFromStoryboard();

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  std::string viewControllerTitle() const override;
  std::string headerTitle() const override;
  Apps getIncludeAppsData() override;
  Apps getExcludeAppsData() override;
  void savedAndUpdateChanges() override;

 private:
  std::shared_ptr<WidgetDataFailureNotice> failureNotice_;
};

}  // namespace searchkit
