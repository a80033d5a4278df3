#pragma once

#include <memory>

#include "search_ui/Callouts/AttachmentsCalloutTable.h"

namespace searchkit {

class newQuilloCalloutMetaDataCell;

// The callout of a mail message: its header with the details block, its body and, when the result
// says the message has files, an "Attachment(s)" section of one row per file (titled and empty when
// the answer brought none). The more button offers the row's quick actions.
class QuilloCalloutViewController : public AttachmentsCalloutTable {
 public:
  static constexpr const char* kMailHeaderNibName = "newQuilloCalloutMetaDataCell";

  // The shared web callout scene taken over by this screen; none without it.
  static std::shared_ptr<QuilloCalloutViewController> vcInstanceFromStoryboard() {
    return CalloutStoryboards::takeOver<WebViewCalloutViewController, QuilloCalloutViewController>(
        kSceneName);
  }

  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  std::optional<std::string> getHeaderTitle(int section) override;
  // The header row is as tall as its cell needs, more with the details open, so that the body lies
  // below them.
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

 protected:
  std::string serviceKey() const override;
  std::vector<const char*> rowNibNames() const override;

 private:
  std::shared_ptr<newQuilloCalloutMetaDataCell> mailHeaderCell(const platform::ui::IndexPath& indexPath);
};

}  // namespace searchkit
