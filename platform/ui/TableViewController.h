#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// A screen whose view is a table of the style it was made with. A subclass that is also the
// table's data source or delegate becomes it when the table loads.
class TableViewController : public ViewController {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::plain) : style_(style) {}

  // Loads the view when needed.
  std::shared_ptr<TableView> tableView();

  void loadView() override;

 private:
  TableViewStyle style_;
};

}  // namespace platform::ui
