#pragma once

#include <string>
#include <utility>

#include "search_ui/Settings/ReorderingViewController.h"

namespace searchkit {

// A reorder screen with titles of the caller's and two empty lists; saving stores nothing. It does
// not make itself its screen's data source.
class WorkSpaceReorderingViewController : public ReorderingViewController, public AppReorderingDataSource {
 public:
  using Apps = AppReorderingDataSource::Apps;

  std::string viewControllerTitle() const override { return viewControllerTitle_; }
  void setViewControllerTitle(std::string title) { viewControllerTitle_ = std::move(title); }
  std::string headerTitle() const override { return headerTitle_; }
  void setHeaderTitle(std::string title) { headerTitle_ = std::move(title); }

  Apps getIncludeAppsData() override { return {}; }
  Apps getExcludeAppsData() override { return {}; }
  void savedAndUpdateChanges() override {}

 private:
  std::string viewControllerTitle_;
  std::string headerTitle_;
};

}  // namespace searchkit
