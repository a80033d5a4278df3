#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace searchkit {

// A row that holds a table of rows of its own under a divider, and shows them all at full height:
// the inner table keeps its origin and takes its content size, `tableviewHeight` its content
// height. The subclass names the inner rows' nib and gives the rows. Main thread; build it from
// its nib.
class InnerTableViewCell : public platform::ui::TableViewCell,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  using TableViewCell::TableViewCell;

  std::weak_ptr<platform::ui::View> dividerLine;
  std::weak_ptr<platform::ui::LayoutConstraint> tableviewHeight;
  std::weak_ptr<platform::ui::TableView> tableView;

  // The divider in the separator colour; the inner table registers the rows' nib and takes the
  // row as its data source and delegate.
  void awakeFromNib() override;
  void layoutSubviews() override;

 protected:
  // Adds a nib named `name` of a `Cell` holding the divider and the inner table.
  template <class Cell>
  static void registerNibOf(const std::string& name, double height);

  // The nib of the inner table's rows, registered under its name.
  virtual const char* rowNibName() const = 0;

 private:
  static void build(InnerTableViewCell& cell, double height);
};

template <class Cell>
void InnerTableViewCell::registerNibOf(const std::string& name, double height) {
  platform::ui::NibRegistry::shared().registerNib(
      name, [name, height](const std::shared_ptr<platform::ui::Responder>&) {
        auto cell = std::make_shared<Cell>(platform::ui::TableViewCellStyle::standard, name);
        build(*cell, height);
        return std::vector<std::shared_ptr<platform::ui::View>>{cell};
      });
}

}  // namespace searchkit
