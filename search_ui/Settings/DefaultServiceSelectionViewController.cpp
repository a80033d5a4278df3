/*
 * Lists the user's services, marks the default and stores a new one on a tap. loadServices fills
 * the service list, the default's key and its index path together, and the table callbacks read
 * that shared state; it runs when the view loads and again when the failure notice calls back,
 * followed by a table reload. A tap changes the same state, reloads the table, then stores the key
 * and tells the listener. The tick and the opening scroll are handed to the main queue with weak
 * references, so they check that their target still exists.
 */
#include "search_ui/Settings/DefaultServiceSelectionViewController.h"

#include <algorithm>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/Settings/DefaultServiceTableViewCell.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/WidgetData/WidgetDataFailureNotice.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kChooserClassName = "DefaultServiceSelectionViewController";
constexpr const char* kAllServices = searchclient::KSClientServiceNameConstants::All;

}  // namespace

std::shared_ptr<DefaultServiceSelectionViewController>
DefaultServiceSelectionViewController::vcInstanceFromStoryboard() {
  const auto storyboard = CalloutStoryboards::oneScene(
      CalloutStoryboards::storyboardName(kChooserClassName), kChooserClassName,
      [](const ui::Storyboard&) { return std::make_shared<DefaultServiceSelectionViewController>(); });
  return storyboard ? std::dynamic_pointer_cast<DefaultServiceSelectionViewController>(
                          storyboard->instantiateInitialViewController())
                    : nullptr;
}

void DefaultServiceSelectionViewController::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  if (const auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
  setTitle(I18NUtil::SettingsVC::defaultServiceTitle());
  // The empty title leaves the back button of a screen pushed from here without text.
  navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::plain));

  const auto table = tableView();
  table->setAllowsSelection(true);
  table->setAllowsMultipleSelection(false);
  table->setTableFooterView(std::make_shared<ui::View>());
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  table->setContentInset({});
  loadServices();
  // The identifier has to be registered before cellForRow first dequeues with it.
  table->registerNib(DefaultServiceTableViewCell::nib(), kCellIdentifier);
  // The screen owns the notice and the notice is given this callback, so a strong capture could
  // keep both alive for good.
  failureNotice_ = WidgetDataFailureNotice::make(table, [weak = weak_from_this()] {
    const auto self = std::dynamic_pointer_cast<DefaultServiceSelectionViewController>(weak.lock());
    if (!self) return;
    // The list is read again before the reload, so the row count and the cells come from the same
    // new list.
    self->loadServices();
    self->tableView()->reloadData();
  });
  failureNotice_->update();
}

void DefaultServiceSelectionViewController::loadServices() {
  const auto kuid = settingsUserKuid();
  const auto ordered = kuid ? UserPrefManager::getOrderedServiceListForUser(*kuid) : std::nullopt;
  // Without a user id or a stored order, "all" is the only row. A stored order that is empty is
  // taken as it is and gives no rows.
  services_ = ordered ? *ordered : std::vector<std::string>{searchclient::KSClientServiceNameConstants::All};
  const auto stored = kuid ? UserPrefManager::getDefaultServiceForUser(*kuid) : std::string(kAllServices);
  // "all" also stands for a default never chosen or not listed now. Only a tap stores a default:
  // one not listed while the services are unknown is the person's still once they are known.
  defaultServiceName_ =
      std::find(services_.begin(), services_.end(), stored) != services_.end() ? stored : std::string(kAllServices);
  // Cleared first, because "all" itself may be missing from the list, and an index from an earlier
  // load must not survive. With the list all, a, b a stored "b" gives row 2; a stored "c" is not
  // listed, so the default becomes "all" and the row 0.
  selectedIndexPath_.reset();
  if (const auto at = std::find(services_.begin(), services_.end(), defaultServiceName_);
      at != services_.end()) {
    selectedIndexPath_ = ui::IndexPath{0, static_cast<int>(at - services_.begin())};
  }
}

void DefaultServiceSelectionViewController::viewDidAppear(bool animated) {
  KSTableViewController::viewDidAppear(animated);
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<DefaultServiceSelectionViewController>())] {
    const auto screen = weak.lock();
    if (!screen || !screen->selectedIndexPath_) return;
    // Position none scrolls just far enough to bring the row into view, and not at all when it is
    // already visible.
    screen->tableView()->scrollToRow(*screen->selectedIndexPath_, ui::TableViewScrollPosition::none, true);
  });
}

void DefaultServiceSelectionViewController::didPressBack(ui::BarButtonItem&) {
  popHostScreenStack();
}

int DefaultServiceSelectionViewController::numberOfRows(ui::TableView&, int section) {
  return section == 0 ? static_cast<int>(services_.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DefaultServiceSelectionViewController::cellForRow(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<DefaultServiceTableViewCell>(
      tableView.dequeueReusableCell(kCellIdentifier, indexPath));
  // An index outside the list gets the cell back unfilled, and a failed cast returns null, before
  // services_ is indexed.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(services_.size())) return cell;
  const auto& key = services_[static_cast<std::size_t>(indexPath.row)];
  // The cell keeps the raw key beside the display name: the delayed tick below compares it, and
  // didSelectRow reads it back as the new default.
  cell->setServiceName(key);
  cell->setDisplayName(SearchKitUtil::getServiceDisplayName(key));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::blue);
  if (key != defaultServiceName_) {
    // Both marks are cleared explicitly, since a reused cell may still carry them from the row it
    // showed before.
    cell->setSelectionSate(false);
    cell->setSelected(false, false);
    return cell;
  }
  // Marked after this pass, and only while the row still shows the key: a reused row may show
  // another service by then.
  performUIUpdatesOnMain([weak = std::weak_ptr(cell), key] {
    const auto shown = weak.lock();
    if (!shown || shown->serviceName() != key) return;
    shown->setSelectionSate(true);
    shown->setSelected(true, false);
    auto background = std::make_shared<ui::View>();
    background->setBackgroundColor(ColorConstants::SettingsVC::SelectedServiceTableBGColor());
    shown->setSelectedBackgroundView(background);
  });
  return cell;
}

void DefaultServiceSelectionViewController::didSelectRow(ui::TableView& tableView,
                                                         const ui::IndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(services_.size())) return;
  selectedIndexPath_ = indexPath;
  const auto cell = std::dynamic_pointer_cast<DefaultServiceTableViewCell>(tableView.cellForRow(indexPath));
  // The key comes from the tapped cell when there is one with a name, and otherwise from the list
  // at the same row.
  defaultServiceName_ =
      cell && cell->serviceName() ? *cell->serviceName() : services_[static_cast<std::size_t>(indexPath.row)];
  // The new default has to be set before this: cellForRow compares each key with it, which is how
  // the tick moves from the old row to the new one.
  tableView.reloadData();
  const auto kuid = settingsUserKuid();
  // Without a user id the tick still moves on screen, but nothing is stored and the listener is
  // not told.
  if (!kuid) return;
  UserPrefManager::setDefaultServiceForUser(defaultServiceName_, *kuid);
  // The listener is told after the store call, so a host that reacts by reading the preference
  // does so after the new value was handed over.
  if (const auto listener = searchSettingsListener()) listener->didChangeDefaultService();
}

}  // namespace searchkit
