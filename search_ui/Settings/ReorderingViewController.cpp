/*
 * Shows two lists that the user can reorder and move items between, working on copies until the
 * edit is finished. The data source fills the committed lists, and one flag decides whether the
 * table reads those or the working copies. Tapping the right button flips the flag first, and the
 * copying that follows depends on its new value: entering copies the committed lists out, leaving
 * copies the working ones back and asks the source to save. Cancel flips the flag without copying
 * back, so the committed lists return unchanged.
 */
#include "search_ui/Settings/ReorderingViewController.h"

#include <algorithm>
#include <utility>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/Settings/AppReOrderingCell.h"
#include "search_ui/Settings/AppReorderDataModal.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kReorderTableHeaderHeight = 60;

// The list holds a row at `row`.
bool holdsRow(const ReorderingViewController::Apps& apps, int row) {
  // With three items, rows 0 to 2 pass while -1 and 3 fail, so callers can index or erase straight
  // afterwards.
  return row >= 0 && row < static_cast<int>(apps.size());
}

}  // namespace

void ReorderingViewController::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  addRightNavigaitonButton(toSelf(&ReorderingViewController::editOrDoneButtonTapped));
  applyTitles();
  const auto background = ColorConstants::SettingsVC::TableViewbackgroundColor();
  view()->setBackgroundColor(background);
  const auto table = tableView();
  table->setBackgroundColor(background);
  table->setEditing(isTableViewEditable_, false);
  table->setAllowsSelection(false);
  // The identifier must match the one cellForRow dequeues with.
  table->registerNib(AppReOrderingCell::nib(), kCellIdentifier);
}

void ReorderingViewController::applyTitles() {
  // The source is held weakly and may be gone or not yet set, so both texts have a fallback.
  const auto source = dataSource();
  setTitle(source ? source->viewControllerTitle() : I18NUtil::SettingsVC::ServiceReorderingTitle());
  addTableViewHeader(source ? source->headerTitle()
                            : I18NUtil::SettingsVC::AppReOrderPage::AppReOrderTableViewHeaderTitle());
}

ui::BarButtonItem::Action ReorderingViewController::toSelf(
    void (ReorderingViewController::*method)(ui::BarButtonItem&)) {
  return ui::ActionList<ui::BarButtonItem>::bind(sharedAs<ReorderingViewController>(), method);
}

void ReorderingViewController::initDataSource() {
  // setDataSource only stores the source, so this must run afterwards to fill the lists. Without a
  // source both lists become empty.
  const auto source = dataSource();
  includedApps_ = source ? source->getIncludeAppsData() : Apps{};
  excludedApps_ = source ? source->getExcludeAppsData() : Apps{};
  applyTitles();
  tableView()->reloadData();
}

void ReorderingViewController::addTableViewHeader(const std::string& title) {
  const auto table = tableView();
  auto header = std::make_shared<ui::StackView>(ui::Rect(0, 0, table->frame().width(), kReorderTableHeaderHeight));
  header->setAlignment(ui::StackView::Alignment::center);
  auto label = KSLabel::make<KSLargeSubtitleLabel>();
  label->setText(title);
  label->setTextAlignment(ui::TextAlignment::center);
  header->addArrangedSubview(label);
  table->setTableHeaderView(header);
}

void ReorderingViewController::addRightNavigaitonButton(ui::BarButtonItem::Action handler) {
  navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::done, std::move(handler)));
}

void ReorderingViewController::updateAppChanges() {
  // Reads the flag after updateTableView has flipped it, so true means editing has just begun.
  // Called before the flip, it would copy in the wrong direction and overwrite one pair of lists
  // with the other.
  if (isTableViewEditable_) {
    tempIncludedApps_ = includedApps_;
    tempExcludedApps_ = excludedApps_;
  } else {
    includedApps_ = tempIncludedApps_;
    excludedApps_ = tempExcludedApps_;
  }
}

bool ReorderingViewController::holdsUnsentInput() const {
  // The lists are compared item by item in order, so dragging a row away and back to its place
  // leaves nothing unsent.
  return isTableViewEditable_ && (tempIncludedApps_ != includedApps_ || tempExcludedApps_ != excludedApps_);
}

void ReorderingViewController::updateTableView() {
  // Flipped first, because the table's editing state and the choice of bar buttons below both
  // follow the new value.
  isTableViewEditable_ = !isTableViewEditable_;
  const auto table = tableView();
  table->setEditing(isTableViewEditable_, true);
  table->setAllowsSelection(false);
  auto& item = navigationItem();
  const auto editOrDone = toSelf(&ReorderingViewController::editOrDoneButtonTapped);
  if (isTableViewEditable_) {
    // The back button gives way to Cancel, so while editing the bar offers only Cancel and Done.
    item.setHidesBackButton(true);
    item.setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::cancel,
        ui::ActionList<ui::BarButtonItem>::bind(sharedAs<ReorderingViewController>(),
                                                &ReorderingViewController::cancelButtonPressed)));
    item.setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::done, editOrDone));
  } else {
    item.setLeftBarButtonItem(nullptr);
    item.setHidesBackButton(false);
    item.setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::edit, editOrDone));
  }
}

void ReorderingViewController::editOrDoneButtonTapped(ui::BarButtonItem&) {
  // The order matters: the flip decides the copy direction, and the copy must be complete before
  // the source is told to save, so that includedApps() and excludedApps() already return the new
  // order.
  updateTableView();
  updateAppChanges();
  if (!isTableViewEditable_) {
    if (const auto source = dataSource()) source->savedAndUpdateChanges();
  }
  tableView()->reloadData();
}

void ReorderingViewController::cancelButtonPressed() {
  // updateAppChanges is left out on purpose: the table goes back to the committed lists, and the
  // abandoned copies are overwritten when editing next begins.
  updateTableView();
  tableView()->reloadData();
}

ReorderingViewController::Apps* ReorderingViewController::shownApps(int section) {
  // Row counts and cell contents both come from here, so they follow the same pair of lists; a
  // reload is needed after each change of mode.
  if (section == 0) return isTableViewEditable_ ? &tempIncludedApps_ : &includedApps_;
  if (section == 1) return isTableViewEditable_ ? &tempExcludedApps_ : &excludedApps_;
  return nullptr;
}

int ReorderingViewController::numberOfRows(ui::TableView&, int section) {
  const auto* apps = shownApps(section);
  return apps ? static_cast<int>(apps->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ReorderingViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<AppReOrderingCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
  const auto* apps = shownApps(indexPath.section);
  // A row outside the list still gets its cell, only without new data.
  if (cell && apps && holdsRow(*apps, indexPath.row)) {
    cell->setAppReorderDataModal((*apps)[static_cast<std::size_t>(indexPath.row)]);
  }
  return cell;
}

std::optional<std::string> ReorderingViewController::titleForHeader(ui::TableView&, int section) {
  return section == 0 ? I18NUtil::SettingsVC::AppReOrderPage::AppReorderIncludeAppsTitle()
                      : I18NUtil::SettingsVC::AppReOrderPage::AppReorderMoreAppsTitle();
}

ui::TableViewCellEditingStyle ReorderingViewController::editingStyleForRow(ui::TableView&,
                                                                           const ui::IndexPath& indexPath) {
  // These styles pair with commitEditingStyle, which accepts delete only in the first section and
  // insert only in the second.
  return indexPath.section == 0 ? ui::TableViewCellEditingStyle::delete_
                                : ui::TableViewCellEditingStyle::insert;
}

bool ReorderingViewController::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // With one included item left this is false, so the table offers no delete control for it.
  if (indexPath.section == 0) return isTableViewEditable_ && tempIncludedApps_.size() > 1;
  return indexPath.section == 1;
}

bool ReorderingViewController::canMoveRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // Drags start only in the included list; a row of the second section joins it through the insert
  // control instead.
  return indexPath.section == 0 && isTableViewEditable_ && tempIncludedApps_.size() > 1;
}

void ReorderingViewController::commitEditingStyle(ui::TableView& tableView,
                                                  ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& indexPath) {
  if (!isTableViewEditable_) return;
  // A negative row would become a huge index here, but the value is used only after holdsRow has
  // accepted the row.
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (style == ui::TableViewCellEditingStyle::delete_ && indexPath.section == 0 &&
      tempIncludedApps_.size() >= 2 && holdsRow(tempIncludedApps_, indexPath.row)) {
    // Copied across before the erase, which would otherwise remove the item first. With A and B
    // included, deleting row 0 leaves B and puts A at the end of the other list; deleting B is
    // then refused because only one item remains.
    tempExcludedApps_.push_back(tempIncludedApps_[row]);
    tempIncludedApps_.erase(tempIncludedApps_.begin() + indexPath.row);
  } else if (style == ui::TableViewCellEditingStyle::insert && indexPath.section == 1 &&
             holdsRow(tempExcludedApps_, indexPath.row)) {
    tempIncludedApps_.push_back(tempExcludedApps_[row]);
    tempExcludedApps_.erase(tempExcludedApps_.begin() + indexPath.row);
  } else {
    return;
  }
  tableView.reloadData();
}

void ReorderingViewController::moveRow(ui::TableView& tableView, const ui::IndexPath& source,
                                       const ui::IndexPath& destination) {
  auto* target = destination.section == 0   ? &tempIncludedApps_
                 : destination.section == 1 ? &tempExcludedApps_
                                            : nullptr;
  // Within "Include" the row's own place is not counted.
  const int room = target ? static_cast<int>(target->size()) - (target == &tempIncludedApps_ ? 1 : 0) : -1;
  // An unknown section has room -1, so no row from 0 upwards can pass. With three included items
  // room is 2 within that list, while a second list of three accepts rows 0 to 3, the last meaning
  // its end.
  if (isTableViewEditable_ && source.section == 0 && holdsRow(tempIncludedApps_, source.row) &&
      destination.row >= 0 && destination.row <= room) {
    // The item is copied out before the erase, and the destination counts places after the
    // removal. Moving row 0 of A, B, C to row 2 first leaves B, C and then gives B, C, A.
    const auto item = tempIncludedApps_[static_cast<std::size_t>(source.row)];
    tempIncludedApps_.erase(tempIncludedApps_.begin() + source.row);
    target->insert(target->begin() + destination.row, item);
  }
  // Runs after a refused move too, so the table shows the order in the lists and not where the row
  // was dropped.
  tableView.reloadData();
  if (const auto listener = searchSettingsListener()) listener->didReorderDefaultServiceOrder();
}

}  // namespace searchkit
