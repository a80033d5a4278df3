/*
 * Shows the current user's stored notifications as a table, in the reverse of their stored order.
 * The views are built first; then, on loading and at every appearance, the entries are taken into
 * `userNotifications` and the screen is refreshed from them. The table's callbacks read only that
 * list, so it must be loaded before the table reloads. Without entries, an image and a text stand
 * in for the table.
 */
#include "app/PVNotificationsViewController.h"

#include <algorithm>

#include "app/DateExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/PVBasicTableViewCell.h"
#include "app/PVChangePasswordTableViewCell.h"
#include "app/PVNewSigninTableViewCell.h"
#include "app/PVUIUtil.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kActivityEstimatedRowHeight = 80;
constexpr double kActivityHeaderHeight = 60;
constexpr double kActivityEmptyImageSize = 120;

std::optional<std::string> timeAgoOf(const UserNotifications& entry) {
  if (!entry.time) return std::nullopt;
  // Any finite time, however far off, stays inside the clock's range.
  const double milliseconds = std::clamp(*entry.time, -9.0e18, 9.0e18);
  // Casting a double beyond about 9.22e18 to a 64-bit integer is undefined, so a time of 1e19 is
  // cut to 9.0e18 first.
  return DateExtension::timeAgo(static_cast<std::int64_t>(milliseconds), true);
}

// An absent mode means that MFA was turned off; a present one, even if empty, takes the first
// wording.
std::string mfaUpdateTitle(const UserNotifications& entry) {
  if (entry.mode) return UnicodeText::singleLine(*entry.mode) + " has been set as MFA mode for your Kelo account";
  return "MFA has been disabled for your Kelo account";
}

// Null when the table hands back no cell or one of another class; cellForRow turns that into a
// blank row.
template <class Cell>
std::shared_ptr<Cell> dequeued(ui::TableView& tableView) {
  return std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(Cell::kReuseIdentifier));
}

}  // namespace

void PVNotificationsViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto bounds = root->bounds();
  auto title = std::make_shared<ui::Label>(ui::Rect{16, 0, bounds.width() - 32, kActivityHeaderHeight});
  title->setText(Localized::string("Tab_alerts"));
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kActivityHeaderHeight, bounds.width(), bounds.height() - kActivityHeaderHeight});
  // These identifiers must match the ones `dequeued` asks for: a row class used in cellForRow
  // needs its registration here.
  table->registerCell(PVNewSigninTableViewCell::kReuseIdentifier, [] { return std::make_shared<PVNewSigninTableViewCell>(); });
  table->registerCell(PVChangePasswordTableViewCell::kReuseIdentifier,
                      [] { return std::make_shared<PVChangePasswordTableViewCell>(); });
  table->registerCell(PVBasicTableViewCell::kReuseIdentifier, [] { return std::make_shared<PVBasicTableViewCell>(); });
  table->setDataSource(sharedAs<PVNotificationsViewController>());
  table->setDelegate(sharedAs<PVNotificationsViewController>());
  auto image = std::make_shared<ui::ImageView>(ui::Image::named("no_notification"));
  // Centred across, a third of the way down: in bounds of 390 by 900 the image starts at x 135, y
  // 300, and the text below it at y 436.
  image->setFrame({(bounds.width() - kActivityEmptyImageSize) / 2, bounds.height() / 3, kActivityEmptyImageSize,
                   kActivityEmptyImageSize});
  auto empty = std::make_shared<ui::Label>(
      ui::Rect{16, bounds.height() / 3 + kActivityEmptyImageSize + 16, bounds.width() - 32, 44});
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (const auto& subview : {std::static_pointer_cast<ui::View>(title), std::static_pointer_cast<ui::View>(table),
                              std::static_pointer_cast<ui::View>(image), std::static_pointer_cast<ui::View>(empty)}) {
    root->addSubview(subview);
  }
  registerOutlet("labelTitle", title);
  registerOutlet("tableNotifications", table);
  registerOutlet("imageNoNotification", image);
  registerOutlet("labelNoNotification", empty);
  labelTitle = title;
  // These outlets do not keep their views alive, so later uses lock them and skip a view that is
  // gone.
  tableNotifications = table;
  imageNoNotification = image;
  labelNoNotification = empty;
}

void PVNotificationsViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (const auto empty = labelNoNotification.lock()) empty->setText(Localized::string("Notifications_emptyState"));
  loadNotifications();
  checkAndReloadData();
  if (const auto table = tableNotifications.lock()) {
    table->setEstimatedRowHeight(kActivityEstimatedRowHeight);
    table->setRowHeight(ui::TableView::kAutomaticDimension);
  }
  const auto icon = ui::Image::named("notification_icon");
  tabBarItem()->setImage(icon);
  // Inside a navigation controller, that controller's own tab bar item needs the icon as well.
  if (const auto navigation = navigationController()) navigation->tabBarItem()->setImage(icon);
}

void PVNotificationsViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  loadNotifications();
  checkAndReloadData();
}

void PVNotificationsViewController::loadNotifications() {
  // Cleared first, so that with no user, or a user without a list, no rows of an earlier account
  // remain.
  userNotifications.reset();
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user || !user->notifications) return;
  // Reverse iterators turn stored entries a, b, c into rows c, b, a.
  userNotifications.emplace(user->notifications->rbegin(), user->notifications->rend());
}

void PVNotificationsViewController::checkAndReloadData() {
  // An absent list and an empty one count alike as no entries.
  const bool hasEntries = userNotifications && !userNotifications->empty();
  const auto table = tableNotifications.lock();
  // Reloaded before it is unhidden, so that the table appears with the new rows.
  if (hasEntries && table) table->reloadData();
  if (table) table->setHidden(!hasEntries);
  if (const auto image = imageNoNotification.lock()) image->setHidden(hasEntries);
  if (const auto empty = labelNoNotification.lock()) empty->setHidden(hasEntries);
}

void PVNotificationsViewController::changePassword() { PVUIUtil::shared()->showChangePasswordScreen(); }

double PVNotificationsViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

// The section is ignored, and an absent list counts as zero rows.
int PVNotificationsViewController::numberOfRows(ui::TableView&, int) {
  return userNotifications ? static_cast<int>(userNotifications->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PVNotificationsViewController::cellForRow(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  // A row of -1 wraps to a huge index in the cast above; the sign test and the size test both stop
  // it. With three entries, row 3 is already out of range.
  if (!userNotifications || indexPath.row < 0 || index >= userNotifications->size()) {
    return std::make_shared<ui::TableViewCell>();
  }
  const auto& entry = *(*userNotifications)[index];
  // An entry without a type is still counted by numberOfRows, so its row must get a cell, though a
  // blank one.
  if (!entry.type) return std::make_shared<ui::TableViewCell>();
  std::shared_ptr<PVActivityCell> cell;
  std::optional<std::string> title;
  switch (*entry.type) {
    case NotificationType::SigninAlert:
      cell = dequeued<PVNewSigninTableViewCell>(tableView);
      title = "New signin into your Kelo Account";
      break;
    case NotificationType::PasswordChangedAlert: {
      auto row = dequeued<PVChangePasswordTableViewCell>(tableView);
      // Set at each dequeue, for new and reused rows alike.
      if (row) row->changePasswordDelegate = sharedAs<PVNotificationsViewController>();
      cell = row;
      title = "Your Kelo password has been changed";
      break;
    }
    // The title stays absent for this kind; only the place and time are passed on.
    case NotificationType::PasswordExpiryAlert:
      cell = dequeued<PVBasicTableViewCell>(tableView);
      break;
    case NotificationType::MFAUpdateAlert:
      cell = dequeued<PVBasicTableViewCell>(tableView);
      title = mfaUpdateTitle(entry);
      break;
  }
  // Reached with null when the dequeue failed or the type matched no case.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // The place came with the alert's push: shown on one line, without turns of direction.
  const auto location = entry.location ? std::optional(UnicodeText::singleLine(*entry.location)) : std::nullopt;
  // Absent values are passed too, since a reused row may last have shown another entry.
  cell->show(title, location, timeAgoOf(entry));
  return cell;
}

}  // namespace keyvant
