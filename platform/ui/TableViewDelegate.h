#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCellEditingStyle.h"

namespace platform::ui {

class TableView;
class TableViewCell;
class View;

// Heights default to the table's own settings.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual double heightForRow(TableView& tableView, const IndexPath& indexPath);
  virtual double estimatedHeightForRow(TableView& tableView, const IndexPath& indexPath);
  virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
  virtual double heightForHeader(TableView& tableView, int section);
  virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
  virtual double heightForFooter(TableView& tableView, int section);

  virtual void willDisplay(TableView&, TableViewCell&, const IndexPath&) {}
  // Before the table places the section's header view.
  virtual void willDisplayHeaderView(TableView&, View& /*view*/, int /*section*/) {}
  virtual void didEndDisplaying(TableView&, TableViewCell&, const IndexPath&) {}
  virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
  virtual void didSelectRow(TableView&, const IndexPath&) {}
  virtual void didDeselectRow(TableView&, const IndexPath&) {}

  // Editing, for rows the data source lets edit: the control shown, the title of the button that
  // confirms a delete (none: "Delete"), and whether the content moves aside for the control.
  virtual TableViewCellEditingStyle editingStyleForRow(TableView&, const IndexPath&) {
    return TableViewCellEditingStyle::delete_;
  }
  virtual std::optional<std::string> titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
    return std::nullopt;
  }
  virtual bool shouldIndentWhileEditingRow(TableView&, const IndexPath&) { return true; }
};

}  // namespace platform::ui
