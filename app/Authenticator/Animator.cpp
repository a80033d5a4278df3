/*
 * Plays the stored animation on a displayed row, unless the call before found its row to be the
 * last visible one.
 */
#include "app/Authenticator/Animator.h"

#include "app/UITableViewExtension.h"

namespace keyvant {

void Animator::animate(platform::ui::TableViewCell& cell, const platform::ui::IndexPath& indexPath,
                       platform::ui::TableView& tableView) {
  if (!hasAnimatedAllCells) animation(cell, indexPath, tableView);
  hasAnimatedAllCells = UITableViewExtension::isLastVisibleCell(tableView, indexPath);
}

}  // namespace keyvant
