/*
 * Shows a card of candidate devices at the bottom of the screen and, once the user confirms one,
 * asks the server to delete the primary device in its favour. The presenter has to set
 * primaryDevice, arrayDevices and delegate; the list should be there before the view loads,
 * because the card's height is computed from it. A tapped row becomes selectedDevice, and the
 * alert's confirmation leads to makePrimary, which reads it back. The delegate hears only of a
 * success for the account that is still current.
 */
#include "app/PVSelectPrimaryViewController.h"

#include "app/CardFit.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVDeviceCell.h"
#include "app/PVUIUtil.h"
#include "app/UIColorExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSelectionCornerRadius = 20;
constexpr double kSelectionDimAlpha = 0.8;
constexpr double kSelectionTitleHeight = 60;

}  // namespace

void PVSelectPrimaryViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto bounds = root->bounds();
  // cardHeight calls view(), so the base loadView must have made the root view first.
  const double height = cardHeight();
  auto card = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - height, bounds.width(), height});
  auto title = std::make_shared<ui::Label>(ui::Rect{20, 20, bounds.width() - 40, kSelectionTitleHeight - 20});
  // The title strip takes the top 60 of the card and the table the rest, so a card cut short by
  // the screen shortens the table and not the title.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, kSelectionTitleHeight, bounds.width(), height - kSelectionTitleHeight});
  table->registerCell(PVDeviceCell::kReuseIdentifier, [] { return std::make_shared<PVDeviceCell>(); });
  table->setDataSource(sharedAs<PVSelectPrimaryViewController>());
  table->setDelegate(sharedAs<PVSelectPrimaryViewController>());
  card->addSubview(title);
  card->addSubview(table);
  root->addSubview(card);
  // The constraint is kept in an outlet so that viewDidLoad can change its constant along with the
  // frame.
  auto constraint = card->heightAnchor().constraintEqualToConstant(height);
  ui::LayoutConstraint::activate({constraint});
  registerOutlet("viewContent", card);
  registerOutlet("tableDevices", table);
  labelTitle = title;
  tableDevices = table;
  viewContent = card;
  heightViewContent = constraint;
}

void PVSelectPrimaryViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto card = viewContent.lock();
  if (card) UIViewExtension::roundCorners(*card, RectCorner::topRight, kSelectionCornerRadius);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
  const double height = cardHeight();
  if (const auto constraint = heightViewContent.lock()) constraint->setConstant(height);
  if (card) {
    auto frame = card->frame();
    // Moves the top by the change in height so the bottom edge stays put; this must come before
    // the new height is written, as it reads the old one. A card at y 500 and 300 high that
    // becomes 400 high moves to y 400, and its bottom stays at 800.
    frame.origin.y += frame.height() - height;
    frame.size.height = height;
    card->setFrame(frame);
  }
  if (const auto title = labelTitle.lock()) title->setText(Localized::string("PV_selectPrimary_title"));
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<PVSelectPrimaryViewController>(), &PVSelectPrimaryViewController::dismissView);
  // The recognizer covers the whole screen, rows included. With this off, touches still reach the
  // views under it, and its delegate, shouldReceiveTouch, keeps taps on the card from closing the
  // sheet.
  tap->setCancelsTouchesInView(false);
  tap->setDelegate(sharedAs<PVSelectPrimaryViewController>());
  view()->addGestureRecognizer(tap);
  if (const auto table = tableDevices.lock()) table->reloadData();
}

void PVSelectPrimaryViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  view()->setBackgroundColor(UIColorExtension::fromHexString("10131C").withAlphaComponent(kSelectionDimAlpha));
}

double PVSelectPrimaryViewController::contentHeight() const {
  // Three devices ask for three row heights plus 115. The title strip uses 60 of that, which
  // leaves 55 of table below the last row when the card is not cut short.
  return PVDeviceCell::kRowHeight * static_cast<double>(arrayDevices.size()) + kCardExtraHeight;
}

double PVSelectPrimaryViewController::cardHeight() {
  // Both loadView and viewDidLoad size the card through this, so the limit set by the screen is
  // applied the same way each time.
  return CardFit::height(contentHeight(), view()->bounds().height());
}

void PVSelectPrimaryViewController::dismissView() { dismiss(false); }

bool PVSelectPrimaryViewController::shouldReceiveTouch(ui::GestureRecognizer&, const std::shared_ptr<ui::View>& touchedView) {
  const auto card = viewContent.lock();
  // Touches within the card are refused, so picking a device does not also dismiss the sheet. A
  // touch without a view, or one that comes when the card is gone, counts as outside.
  return !touchedView || !card || !touchedView->isDescendant(*card);
}

int PVSelectPrimaryViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(arrayDevices.size()); }

double PVSelectPrimaryViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return PVDeviceCell::kRowHeight; }

std::shared_ptr<ui::TableViewCell> PVSelectPrimaryViewController::cellForRow(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  const auto cell = std::dynamic_pointer_cast<PVDeviceCell>(tableView.dequeueReusableCell(PVDeviceCell::kReuseIdentifier, indexPath));
  // A row outside the list gets a plain cell. The entry itself is dereferenced below without a
  // check, so arrayDevices must hold no null pointers.
  if (!cell || indexPath.row < 0 || index >= arrayDevices.size()) return std::make_shared<ui::TableViewCell>();
  const auto& device = *arrayDevices[index];
  if (const auto label = cell->labelDeviceName.lock()) label->setText(device.deviceName);
  if (const auto label = cell->labelDeviceModel.lock()) label->setText(device.deviceModel);
  // Set for both outcomes, so a reused cell does not keep the mark of the device it showed before.
  if (const auto mark = cell->imageCurrentDevice.lock()) mark->setHidden(!device.isCurrentDevice);
  return cell;
}

void PVSelectPrimaryViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (indexPath.row < 0 || index >= arrayDevices.size()) return;
  // Stored before the question is asked, because makePrimary takes no argument and reads the
  // device from here. Cancelling leaves it set but sends nothing.
  selectedDevice = arrayDevices[index];
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<PVSelectPrimaryViewController>(), selectedDevice->deviceName,
      Localized::string("Devices_makeprimary_question"), nullptr, Localized::string("Common_ok"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<PVSelectPrimaryViewController>())] {
        // The alert holds the screen weakly, so a confirmation that arrives after the screen has
        // gone does nothing.
        if (const auto screen = weak.lock()) screen->makePrimary();
      },
      nullptr);
}

void PVSelectPrimaryViewController::makePrimary() {
  // The request names both devices by token, the one to delete and the one that takes over, so
  // neither may be missing.
  if (!primaryDevice || !selectedDevice) return;
  // The change is registered for the current account's devices; when begin gives none, no request
  // goes out. The completion keeps a copy of it, so it lives until the reply.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::devices(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  PVDeviceAPIHandler::shared()->deleteDevice(
      *change, primaryDevice->deviceToken, selectedDevice->deviceToken,
      [weak = std::weak_ptr(sharedAs<PVSelectPrimaryViewController>()), change](
          bool done, std::optional<platform::Error> error, const std::string& kuid) {
        // Ended before any of the checks below, so that a closed screen, a switched account or a
        // failed request cannot leave the change open.
        change->end();
        // A reply for an account that is no longer current is dropped like one for a closed
        // screen: neither the failure nor the success is shown.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) return UIViewControllerExtension::showFailure(screen, *error);
        if (done && screen->delegate) screen->delegate->didDeletePrimary(screen);
      });
}

}  // namespace keyvant
