#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KAnalytics/BugSquashKit/KALogScreenStyle.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
}

namespace kanalytics {

// The host's diagnostic information: one untitled section per section, one row per entry. Only
// rows that are dictionaries with text "key" and "value" show; anything else is left out.
class KADiagnosticInfoViewController : public platform::ui::ViewController, public platform::ui::TableViewDataSource {
 public:
  using Row = std::pair<std::string, std::string>;

  void setDignoInfo(const std::optional<platform::PropertyValue::Array>& info);
  const std::vector<std::vector<Row>>& sections() const { return sections_; }
  const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

  void viewDidLoad() override;
  int numberOfSections(platform::ui::TableView&) override { return static_cast<int>(sections_.size()); }
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void applyStyles();

  KALogScreenStyle style_;
  std::vector<std::vector<Row>> sections_;
  std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace kanalytics
