#pragma once

#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"

namespace searchkit {

// The results table of one service tab ("all" for the All tab). Making one loads no view: the
// tab list makes a new set on every read. Its search, sections and rows are still to come.
class TableViewController : public KSTableViewController {
 public:
  TableViewController(platform::ui::TableViewStyle style, IndicatorInfo itemInfo)
      : KSTableViewController(style), itemInfo(std::move(itemInfo)) {}

  // The tab's title and service key.
  IndicatorInfo itemInfo;

  // Sends the tab's search; `serviceList` names the services of an All-tab batch. The search is
  // still to come.
  virtual void searchAndGetData(const std::string& /*searchText*/, bool /*isRefreshSearchRequest*/,
                                const std::optional<std::string>& /*serviceList*/) {}
};

}  // namespace searchkit
