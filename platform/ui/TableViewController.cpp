/*
 * Builds the table that serves as the controller's view and wires the controller in as data
 * source, delegate or both, depending on which interfaces its subclass implements.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {

std::shared_ptr<TableView> TableViewController::tableView() {
  // The cast is unchecked, so it holds only while the view is a TableView, as loadView makes it.
  return std::static_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
  auto table = std::make_shared<TableView>(Application::shared().screenBounds(), style_);
  auto self = sharedAs<ViewController>();
  if (auto source = std::dynamic_pointer_cast<TableViewDataSource>(self)) table->setDataSource(source);
  if (auto delegate = std::dynamic_pointer_cast<TableViewDelegate>(self)) table->setDelegate(delegate);
  setView(table);
}

}  // namespace platform::ui
