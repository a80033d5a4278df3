/*
 * Downloads the current account's devices, splits them into a primary card and a table, and
 * carries out the changes picked there. showList() turns a download into screen state: it fills
 * arrayDevices, which the table callbacks, the row actions and the coach mark read. A tapped row
 * leads through a bottom sheet and a confirming pop-up to a server request, and success leads back
 * to getDeviceList(). Requests can outlive the screen, so their callbacks hold it weakly and check
 * that the account they were sent for is still the current one.
 */
#include "app/PVDevicesViewController.h"

#include <algorithm>

#include "app/AppAssets.h"
#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/LoadFailureView.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBottomSheetController.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVDeviceCell.h"
#include "app/PVSelectPrimaryViewController.h"
#include "app/PVUIUtil.h"
#include "app/PVView.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Devices = std::vector<std::shared_ptr<PVDevice>>;

// One key serves the whole app, not each account, so finishing the coach mark once ends it for all
// accounts on this phone. A renamed key would bring the mark back for users who have already seen
// it.
constexpr const char* kDevicesCoachFlag = "Coach_Devices_Tap";
constexpr double kDevicesMargin = 20;
constexpr double kDevicesLineHeight = 24;
constexpr double kPrimaryCardHeight = 110;
constexpr double kDevicesCornerRadius = 20;
constexpr double kDevicesEstimatedRowHeight = 100;

// Looks for the word anywhere in the model and in any letter case, so "iPhone 13" and "IPHONE"
// both match. An empty model does not match and gets the general icon.
bool isIPhone(const PVDevice& device) {
  return UnicodeText::lowercased(device.deviceModel).find("iphone") != std::string::npos;
}

std::shared_ptr<const ui::Image> deviceIcon(const PVDevice& device) {
  return ui::Image::named(isIPhone(device) ? "iPhone_device" : "device_icon");
}

void postUpdateHome() { platform::NotificationCenter::defaultCenter().post("updateHome", nullptr); }

}  // namespace

void PVDevicesViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width() - 2 * kDevicesMargin;
  auto heading = std::make_shared<ui::Label>(ui::Rect{kDevicesMargin, kDevicesMargin, width, kDevicesLineHeight});
  heading->setText(Localized::string("Devices_primaryDevice"));
  auto card = std::make_shared<PVView>(
      ui::Rect{kDevicesMargin, kDevicesMargin + kDevicesLineHeight, width, kPrimaryCardHeight});
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("device_icon"));
  icon->setFrame({12, 12, 40, 40});
  // The texts start at 64 and are width - 120 wide, so they end at width - 56, 4 points short of
  // the delete button at width - 52.
  auto name = std::make_shared<ui::Label>(ui::Rect{64, 8, width - 120, kDevicesLineHeight});
  auto model = std::make_shared<ui::Label>(ui::Rect{64, 8 + kDevicesLineHeight, width - 120, kDevicesLineHeight});
  auto created = std::make_shared<ui::Label>(ui::Rect{64, 8 + 2 * kDevicesLineHeight, width - 120, kDevicesLineHeight});
  auto deletePrimary = std::make_shared<ui::Button>(ui::Rect{width - 52, 8, 44, 44});
  deletePrimary->setImage(ui::Image::named("device_delete"));
  deletePrimary->setAccessibilityIdentifier("buttonDeletePrimary");
  // Only a list can tell whether another device could take over.
  deletePrimary->setHidden(true);
  // Passes no device: the selection screen opened by this button gets the primary from
  // mainPrimaryDevice in prepare().
  deletePrimary->addTarget(sharedAs<PVDevicesViewController>(), &PVDevicesViewController::deletePrimaryDevice,
                           ui::ControlEvent::touchUpInside);
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{icon, name, model, created, deletePrimary}) {
    card->addSubview(part);
  }
  // The offsets add up from the top: heading 20 to 44, card 44 to 154, then a gap of 20. So
  // listTop is 2 * 20 + 24 + 110 = 174, the second heading takes 174 to 198 and the table gets the
  // height that is left.
  const double listTop = 2 * kDevicesMargin + kDevicesLineHeight + kPrimaryCardHeight;
  auto secondaries = std::make_shared<ui::Label>(ui::Rect{kDevicesMargin, listTop, width, kDevicesLineHeight});
  auto table = std::make_shared<ui::TableView>(ui::Rect{kDevicesMargin, listTop + kDevicesLineHeight, width,
                                                        root->bounds().height() - listTop - kDevicesLineHeight});
  // cellForRow() dequeues by this same identifier and casts to PVDeviceCell, so the identifier and
  // the type made here must stay in step with it.
  table->registerCell(PVDeviceCell::kReuseIdentifier, [] { return std::make_shared<PVDeviceCell>(); });
  table->setDataSource(sharedAs<PVDevicesViewController>());
  table->setDelegate(sharedAs<PVDevicesViewController>());
  // Nothing of a list shows before one came.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{heading, card, secondaries, table}) {
    // showList() brings these back one by one, depending on what the list holds, so a view added
    // to this loop also needs a line there to become visible.
    part->setHidden(true);
    root->addSubview(part);
  }
  // Takes the same place as the heading and the card. getDeviceList() shows it only while no list
  // has come, and showList() hides it again, so they do not overlap.
  auto failure = LoadFailureView::make({kDevicesMargin, kDevicesMargin, width, LoadFailureView::kHeight});
  root->addSubview(failure);
  loadFailure_ = failure;
  registerOutlet("buttonDeletePrimary", deletePrimary);
  registerOutlet("tableDevices", table);
  registerOutlet("viewPrimary", card);
  // The outlets are weak pointers and keep no view alive. That is why each use below locks one
  // first and skips its step when the view is gone.
  buttonDeletePrimary = deletePrimary;
  tableDevices = table;
  viewPrimary = card;
  labelPrimaryDeviceName = name;
  labelPrimaryDeviceModel = model;
  labelSecondaryDevices = secondaries;
  imagePrimaryDevice = icon;
  titlePrimary = heading;
  labelPrimaryCreatedTime = created;
}

void PVDevicesViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("Devices_title"));
  view()->layoutIfNeeded();
  if (const auto card = viewPrimary.lock()) {
    UIViewExtension::roundCorners(*card, RectCorner::allCorners, kDevicesCornerRadius);
    card->layer().cornerRadius = kDevicesCornerRadius;
    card->setClipsToBounds(true);
  }
  if (const auto label = labelSecondaryDevices.lock()) label->setText(Localized::string("Devices_secondaryDevices"));
  if (const auto table = tableDevices.lock()) {
    table->setTableFooterView(std::make_shared<ui::View>());
    table->setClipsToBounds(true);
    // The estimate of 100 only stands in until a row has been measured; the real height is
    // automatic, here and in heightForRow().
    table->setEstimatedRowHeight(kDevicesEstimatedRowHeight);
    table->setRowHeight(ui::TableView::kAutomaticDimension);
  }
}

void PVDevicesViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Runs at each appearance and not just the first, so a change made on another screen is picked
  // up on the way back.
  getDeviceList();
  // A change of the devices started from a screen left runs on: this one waits for it, then shows
  // the list it left.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::devices(ChangesUnderWay::currentKuid()), view(),
                                              [weak = std::weak_ptr(sharedAs<PVDevicesViewController>())] {
                                                if (const auto screen = weak.lock()) screen->getDeviceList();
                                              });
}

void PVDevicesViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // showList() can add a coach mark entry on each visit, so the old ones are dropped here along
  // with the running overlay.
  coachMarksAssetsArray.clear();
  coachMarksController.stop();
}

void PVDevicesViewController::showErrorLater(const platform::Error& error) {
  // Puts the alert off to a later turn of the main queue, after the callback that reports the
  // error has returned. The error is captured by value because that callback's copy is gone by
  // then.
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), error] {
        if (const auto screen = weak.lock()) UIViewControllerExtension::showFailure(screen, error);
      });
}

// Asks for the current account's list and hands the answer to showList(). The first load, the
// retry button, a finished change and the return from deleting the primary all come through here.
void PVDevicesViewController::getDeviceList() {
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  PVDeviceAPIHandler::shared()->getAllDevices(
      ChangesUnderWay::currentKuid(),
      [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), overlay](
          std::optional<Devices> devices, std::optional<platform::Error> error, const std::string& kuid) {
        // Comes before any return, so the overlay also goes away when the account has changed or
        // the request has failed.
        PVUIUtil::shared()->removeLoadingScreen(overlay);
        // Another account's screens show now: its list is not theirs.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) {
          screen->showErrorLater(*error);
          // A list shown before stays; without one the screen says what failed, with a way to try again.
          const auto failure = screen->loadFailure_.lock();
          // Both tests matter: after an earlier success the old card and table remain usable and
          // only the alert appears, while a first load that fails would otherwise leave an empty
          // screen.
          if (failure && !screen->listShown_) {
            failure->show(Localized::string("Devices_loadFailure"), UIViewControllerExtension::failureReason(*error), [weak] {
              if (const auto screen = weak.lock()) screen->getDeviceList();
            });
          }
          return;
        }
        // An answer with neither an error nor devices counts as an empty list, which hides the
        // card and the table.
        screen->showList(devices.value_or(Devices{}));
      });
}

// Splits the list into the primary device, shown on the card, and the rest, shown in the table.
// Outlets are set again on each call because a reload can move a device from one part to the
// other.
void PVDevicesViewController::showList(const Devices& devices) {
  listShown_ = true;
  if (const auto failure = loadFailure_.lock()) failure->setHidden(true);
  const auto deleteButton = buttonDeletePrimary.lock();
  const auto heading = labelSecondaryDevices.lock();
  const auto table = tableDevices.lock();
  const auto card = viewPrimary.lock();
  // A device with mode 0 cannot take over as primary. With a primary and one such device the
  // delete button stays hidden; one more device with another mode makes it appear. prepare()
  // applies the same mode test to the candidates it passes on, so the two must change together.
  const bool anySuccessor = std::any_of(devices.begin(), devices.end(),
                                        [](const auto& device) { return !device->isPrimary && device->mode != 0; });
  if (deleteButton) deleteButton->setHidden(!anySuccessor);
  const auto primary = std::find_if(devices.begin(), devices.end(), [](const auto& device) { return device->isPrimary; });
  Devices remaining = devices;
  if (primary == devices.end()) {
    if (const auto label = titlePrimary.lock()) label->setHidden(true);
    if (card) card->setHidden(true);
    // Not the last word on this heading: when other devices exist, the branch that fills the table
    // shows it again.
    if (heading) heading->setHidden(true);
  } else {
    const auto& device = **primary;
    // Overrules the successor test above: the phone in hand cannot be deleted from the card even
    // when another device could take over. It has to stay after that test to win.
    if (deleteButton && device.isCurrentDevice) deleteButton->setHidden(true);
    if (const auto image = imagePrimaryDevice.lock()) image->setImage(deviceIcon(device));
    if (const auto label = labelPrimaryCreatedTime.lock()) label->setText(device.createdTime);
    if (const auto label = labelPrimaryDeviceName.lock()) label->setText(device.deviceName);
    if (const auto label = labelPrimaryDeviceModel.lock()) label->setText(device.deviceModel);
    if (const auto label = titlePrimary.lock()) label->setHidden(false);
    if (card) card->setHidden(false);
    // Kept for prepare(), which passes it to the selection screen.
    mainPrimaryDevice = *primary;
    // Compares tokens and not pointers, so a second entry for the same device leaves the table
    // too. The erasing works on the copy, which leaves `device`, a reference reached through the
    // original list, valid.
    std::erase_if(remaining, [&](const auto& each) { return each->deviceToken == device.deviceToken; });
    if (heading) heading->setHidden(remaining.empty());
  }
  if (remaining.empty()) {
    if (table) table->setHidden(true);
    if (heading) heading->setHidden(true);
  } else {
    // Puts this phone first and leaves the others in the order the server gave. For A, B and C
    // with B as this phone, the rows become B, A, C.
    Devices ordered;
    const auto current = std::find_if(remaining.begin(), remaining.end(), [](const auto& each) { return each->isCurrentDevice; });
    if (current != remaining.end()) ordered.push_back(*current);
    for (const auto& each : remaining)
      if (!each->isCurrentDevice) ordered.push_back(each);
    // Rows, taps and the coach mark index this array, so it is replaced before reloadData() makes
    // the table ask for rows again.
    arrayDevices = std::move(ordered);
    if (heading) heading->setHidden(false);
    if (table) {
      table->setHidden(false);
      table->reloadData();
    }
  }
  // The coach mark needs the cell of row 0, which exists only after the table has laid itself out.
  // The block therefore waits a turn, forces the layout and only then calls coachMarks().
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVDevicesViewController>())] {
    const auto screen = weak.lock();
    if (!screen) return;
    screen->view()->layoutIfNeeded();
    screen->coachMarks();
  });
}

int PVDevicesViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(arrayDevices.size()); }

double PVDevicesViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

std::shared_ptr<ui::TableViewCell> PVDevicesViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  const auto cell = std::dynamic_pointer_cast<PVDeviceCell>(tableView.dequeueReusableCell(PVDeviceCell::kReuseIdentifier, indexPath));
  // A negative row turns into a huge index in the cast above, and both ends are tested before the
  // array is read. A row out of range or a cell of another type gives a blank cell instead of a
  // crash.
  if (!cell || indexPath.row < 0 || index >= arrayDevices.size()) return std::make_shared<ui::TableViewCell>();
  const auto& device = *arrayDevices[index];
  if (const auto label = cell->labelDeviceName.lock()) label->setText(device.deviceName);
  if (const auto label = cell->labelDeviceModel.lock()) label->setText(device.deviceModel);
  if (const auto mark = cell->imageCurrentDevice.lock()) mark->setHidden(!device.isCurrentDevice);
  if (const auto icon = cell->imageDeviceIcon.lock()) icon->setImage(deviceIcon(device));
  if (const auto label = cell->labelSecondary.lock()) {
    // Cells are reused, so text and visibility are set for both outcomes. Setting them only for
    // mode 0 would leave the recovery label on a row that later shows an ordinary device.
    label->setText(device.mode == 0 ? UnicodeText::uppercased(Localized::string("Devices_recovery")) : "");
    label->setHidden(device.mode != 0);
  }
  if (const auto label = cell->labelCreatedTime.lock()) label->setText(device.createdTime);
  const int rows = static_cast<int>(arrayDevices.size());
  // Only the outer corners of the whole table are round. With three rows, row 0 gets the top
  // corners, row 1 none and row 2 the bottom ones; a single row gets all four, which is why that
  // case is tested first.
  unsigned corners = 0;
  if (rows == 1) {
    corners = RectCorner::allCorners;
  } else if (indexPath.row == rows - 1) {
    corners = RectCorner::bottomLeft | RectCorner::bottomRight;
  } else if (indexPath.row == 0) {
    corners = RectCorner::topLeft | RectCorner::topRight;
  }
  // Called for middle rows as well, with no corners and radius 0, because a reused cell may have
  // been rounded earlier as the first or last row.
  UIViewExtension::roundCorners(*cell->contentView(), corners, corners == 0 ? 0 : kDevicesCornerRadius);
  return cell;
}

// Decides what the user may do with a device, in the order the bottom sheet lists it.
// didSelectRow() builds the sheet from this order and didSelectOptions() turns the chosen position
// back into an action with it, so positions count here, not the enum's values: for another
// ordinary device position 0 is MakePrimary, although Delete has the value 0.
std::optional<std::vector<PVDevicesViewController::DeviceActions>> PVDevicesViewController::getOptionsForDevice(
    const PVDevice& selectedDevice) const {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user || user->isRecovery || user->modePref < 0 || user->modePref > 2) return std::nullopt;
  // The order of the tests decides: a mode 0 device can only be deleted, even if it is this phone,
  // and this phone can otherwise only be made primary.
  if (selectedDevice.mode == 0) return std::vector{DeviceActions::Delete};
  if (selectedDevice.isCurrentDevice) return std::vector{DeviceActions::MakePrimary};
  return std::vector{DeviceActions::MakePrimary, DeviceActions::Delete};
}

void PVDevicesViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (indexPath.row < 0 || index >= arrayDevices.size()) return;
  // Holds the device itself and not its row, so a list that reloads while the sheet is open cannot
  // swap another device under the user's choice.
  const auto device = arrayDevices[index];
  const auto actions = getOptionsForDevice(*device);
  if (!actions) return;
  std::vector<std::string> titles;
  std::vector<std::string> images;
  for (const auto action : *actions) {
    const bool primary = action == DeviceActions::MakePrimary;
    titles.push_back(Localized::string(primary ? "Devices_makeprimary" : "Common_delete"));
    images.push_back(primary ? "device_makeprimary" : "device_delete");
  }
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), device, titles, images] {
    const auto screen = weak.lock();
    if (!screen) return;
    UIViewControllerExtension::showBottomSheet(screen, device->deviceName, screen, titles, images, device, std::nullopt,
                                               std::nullopt);
  });
}

void PVDevicesViewController::didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) {
  // This form of any_cast gives null for a different type instead of throwing. It needs exactly
  // the shared_ptr<PVDevice> that didSelectRow() passed along.
  const auto* device = std::any_cast<std::shared_ptr<PVDevice>>(&viewController->userInfo);
  if (device == nullptr || !*device) return;
  // Worked out again and not remembered, since the account may have changed while the sheet was
  // open. A position that no longer fits the new list is dropped.
  const auto actions = getOptionsForDevice(**device);
  if (!actions || index < 0 || static_cast<std::size_t>(index) >= actions->size()) return;
  const auto action = (*actions)[static_cast<std::size_t>(index)];
  // The pop-up opens from the completion of the dismissal, so it is not presented while the sheet
  // is still on screen.
  viewController->dismiss(false, [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), device = *device, action] {
    const auto screen = weak.lock();
    if (!screen) return;
    if (action == DeviceActions::Delete) return screen->showDeletePopUp(device);
    screen->showPrimaryPopUp(device);
  });
}

// Asks before the change is sent; only OK calls makePrimary(), and Cancel has no handler.
void PVDevicesViewController::showPrimaryPopUp(const std::shared_ptr<PVDevice>& device) {
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<PVDevicesViewController>(), device->deviceName, Localized::string("Devices_makeprimary_question"),
      ui::Image::named("secondary_device"), Localized::string("Common_ok"), Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), device] {
        if (const auto screen = weak.lock()) screen->makePrimary(device);
      },
      nullptr);
}

void PVDevicesViewController::makePrimary(const std::shared_ptr<PVDevice>& device) {
  KAnalytics::trackEvent(KAEventType::DEVICES_VIEW_MAKE_PRIMARY_CLICKED);
  // Registers the change under the account, so a screen opened meanwhile can wait for it in
  // viewWillAppear(). Without a change object nothing is sent. Every way out of the callbacks
  // below has to call end(), or such a screen would go on waiting.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::devices(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  const auto weak = std::weak_ptr(sharedAs<PVDevicesViewController>());
  PVDeviceAPIHandler::shared()->makePrimary(*change, device->deviceToken, [weak, device, change](
                                                                              bool done, std::optional<platform::Error> error,
                                                                              const std::string& kuid) {
    // Tests the account and the screen anew at each use, because the sync further down gives the
    // user time to leave or to switch accounts.
    const auto shown = [weak, kuid] { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
    if (error) {
      change->end();
      if (const auto screen = shown()) screen->showErrorLater(*error);
      return;
    }
    if (!done) {
      change->end();
      // The server answered, and kept the primary where it was: a refusal, said as one.
      if (const auto screen = shown()) {
        UIViewControllerExtension::showToast(screen, Localized::format("Devices_makeprimary_refused", {device->deviceName}),
                                             false);
      }
      return;
    }
    // This phone is the account's primary now, whatever shows.
    if (device->isCurrentDevice) {
      // Looks the user up by the account the request was sent for, not the current one, so a
      // switch in between cannot mark the wrong account. Saving before the sync keeps the result
      // even if the sync fails.
      if (const auto user = PVUserHandler::shared()->getUser(kuid); user && user->device) {
        user->device->isPrimary = true;
        user->save();
      }
    }
    const auto app = AppDelegate::current();
    if (!app) return change->end();
    // The change runs on until the account's devices are read again.
    app->launchSync(
        kuid,
        [shown, device, change] {
          // Ends the change before testing for the screen; otherwise leaving the screen would keep
          // the change open.
          change->end();
          const auto screen = shown();
          if (!screen) return;
          postUpdateHome();
          UIViewControllerExtension::showToast(screen, Localized::format("Devices_makeprimary_success", {device->deviceName}),
                                               true);
          screen->getDeviceList();
        },
        // The primary device changed; only the refresh failed.
        [shown, change](const platform::Error& failure) {
          change->end();
          if (const auto screen = shown()) screen->showErrorLater(failure);
        });
  });
}

void PVDevicesViewController::showDeletePopUp(const std::shared_ptr<PVDevice>& device) {
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<PVDevicesViewController>(), device->deviceName, Localized::string("Devices_delete_question"),
      ui::Image::named("delete_device"), Localized::string("Common_ok"), Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), device] {
        if (const auto screen = weak.lock()) screen->deleteDevice(device);
      },
      nullptr);
}

void PVDevicesViewController::deleteDevice(const std::shared_ptr<PVDevice>& device) {
  KAnalytics::trackEvent(KAEventType::DEVICES_VIEW_DELETE_DEVICE_CLICKED);
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::devices(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  PVDeviceAPIHandler::shared()->deleteDevice(
      *change, device->deviceToken, std::nullopt,
      [weak = std::weak_ptr(sharedAs<PVDevicesViewController>()), device, change](
          bool, std::optional<platform::Error> error, const std::string& kuid) {
        // Comes first so that the change also ends on an error or when the screen has gone.
        change->end();
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) return screen->showErrorLater(*error);
        UIViewControllerExtension::showToast(screen, Localized::format("Devices_delete_success", {device->deviceName}), true);
        // Takes the row away at once instead of waiting for the download, and it stays away if
        // that download fails. The table counts its rows from this array, so the erasing and
        // reloadData() belong together.
        std::erase_if(screen->arrayDevices, [&](const auto& each) { return each->deviceToken == device->deviceToken; });
        if (const auto table = screen->tableDevices.lock()) table->reloadData();
        screen->getDeviceList();
      });
}

void PVDevicesViewController::deletePrimaryDevice() { performSegue("PVSelectPrimaryViewController", {}); }

// Fills the selection screen before it appears. That screen is expected as the first one inside a
// navigation controller; with any other destination nothing is passed.
void PVDevicesViewController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(segue.destination());
  const auto selection = stack && !stack->viewControllers().empty()
                             ? std::dynamic_pointer_cast<PVSelectPrimaryViewController>(stack->viewControllers().front())
                             : nullptr;
  if (!selection) return;
  selection->delegate = sharedAs<PVDevicesViewController>();
  selection->primaryDevice = mainPrimaryDevice;
  // Cleared first because copy_if appends. Only devices that can take over are offered, by the
  // same mode test that lets the delete button appear.
  selection->arrayDevices.clear();
  std::copy_if(arrayDevices.begin(), arrayDevices.end(), std::back_inserter(selection->arrayDevices),
               [](const auto& device) { return device->mode != 0; });
}

void PVDevicesViewController::didDeletePrimary(const std::shared_ptr<ui::ViewController>& vc) {
  if (vc) UIViewControllerExtension::closeScreen(vc, true);
  getDeviceList();
  // The account is read now, when the block is made, and not when it runs, so the sync is for the
  // account whose primary was deleted. The home screen is told only if that account is still
  // current when the sync ends.
  platform::DispatchQueue::main()->async([kuid = ChangesUnderWay::currentKuid()] {
    const auto app = AppDelegate::current();
    // The overlay belongs to the list download; a failed refresh leaves it alone.
    if (app) app->launchSync(kuid, [kuid] {
      if (PVUserHandler::isCurrentKUID(kuid)) postUpdateHome();
    });
  });
}

void PVDevicesViewController::coachMarks() {
  // Called after each list, so the checks that end it early are the usual path: the mark was
  // already finished, or there is no row to point at.
  if (platform::UserDefaults::standard().boolForKey(kDevicesCoachFlag) || arrayDevices.empty()) return;
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user || user->isRecovery) return;
  const auto table = tableDevices.lock();
  const auto first = table ? table->cellForRow(ui::IndexPath{0, 0}) : nullptr;
  // The mark points at a real cell, so without one in row 0 it is left for the next list.
  if (!first) return;
  const auto self = sharedAs<PVDevicesViewController>();
  coachMarksAssets::prepareOverlay(coachMarksController, self, self);
  // The entry goes in before start(), since the callbacks below answer the controller from this
  // array.
  coachMarksAssetsArray.push_back(
      {first->contentView(), Localized::string("Coach_Devices_tap_title"), Localized::string("Coach_Devices_tap_subtitle")});
  coachMarksController.start(view());
}

int PVDevicesViewController::numberOfCoachMarks(ui::CoachMarksController&) {
  return static_cast<int>(coachMarksAssetsArray.size());
}

ui::CoachMark PVDevicesViewController::coachMarkAt(ui::CoachMarksController&, int index) {
  // at() throws for an index outside the array, so the index must stay below what
  // numberOfCoachMarks() returned.
  return coachMarksAssetsArray.at(static_cast<std::size_t>(index)).coachMark(view()->bounds().width());
}

void PVDevicesViewController::didEnd(ui::CoachMarksController&, bool skipped) {
  // A skipped mark leaves the flag unset and shows again on a later visit; only one followed to
  // its end is remembered.
  if (skipped) return;
  platform::UserDefaults::standard().set(platform::PropertyValue(true), kDevicesCoachFlag);
}

}  // namespace keyvant
