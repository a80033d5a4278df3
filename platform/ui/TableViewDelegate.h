#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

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
};

}  // namespace platform::ui
