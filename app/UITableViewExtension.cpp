/*
 * Compares a row with the last visible one; the emptiness check comes first because back() needs
 * an element.
 */
#include "app/UITableViewExtension.h"

#include "platform/ui/TableView.h"

namespace keyvant {

bool UITableViewExtension::isLastVisibleCell(platform::ui::TableView& tableView,
                                             const platform::ui::IndexPath& indexPath) {
  const auto visible = tableView.indexPathsForVisibleRows();
  return !visible.empty() && visible.back() == indexPath;
}

}  // namespace keyvant
