/*
 * Runs the account chooser: lists the saved accounts, switches between them and starts sign-ins
 * and sign-outs. viewDidLoad reads the accounts into users once, and the table's callbacks then
 * work from that list by row number. The flag showLogoutButtons decides what the rows offer, and a
 * change to it reaches them through a table reload. Switching and signing out finish later in
 * callbacks, which hold the chooser weakly and so must cope with its being gone. Leaving depends
 * on isRoot: a root chooser hands over to the app, while another one is closed.
 */
#include "app/PVAccountChooserViewController.h"

#include <cstddef>
#include <utility>

#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAccountChooserScene.h"
#include "app/PVAccountChooserTableViewCell.h"
#include "app/PVAccountHandler.h"
#include "app/PVUIUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kTableExtraHeight = 50;
// Has to stay 114 above the table's extra height, for the header of 64 and the other-account area
// of 50 that the scene lays out around the table. Otherwise the parts would no longer fill the
// card exactly.
constexpr double kContentExtraHeight = 164;
constexpr double kChooserCornerRadius = 24;

void setHidden(const std::weak_ptr<ui::View>& weak, bool hidden) {
  if (const auto view = weak.lock()) view->setHidden(hidden);
}

}  // namespace

void PVAccountChooserViewController::loadView() {
  PVAccountChooserScene::loadViews(sharedAs<PVAccountChooserViewController>());
}

void PVAccountChooserViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // When no list can be read, users stays empty and the scene's one-account heights remain. A list
  // that is read but empty does resize: the table to 50 and the card to 164.
  if (const auto saved = PVUserHandler::shared()->getAllSavedUsers()) {
    users = *saved;
    sizeToAccounts();
  }
  // An account whose sign-out runs shows as leaving until its answer.
  for (const auto& user : users) {
    // The reload makes cellForRow ask again whether the account is signing out, which is what
    // updates its button. The weak pointer lets the chooser go away while the sign-out still runs.
    PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
        ChangesUnderWay::signOut(user->kuid), nullptr, [weak = std::weak_ptr(sharedAs<PVAccountChooserViewController>())] {
          const auto self = weak.lock();
          if (const auto table = self ? self->tableAccounts.lock() : nullptr) table->reloadData();
        });
  }
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<PVAccountChooserViewController>(), &PVAccountChooserViewController::dismissView);
  // The recognizer covers the whole view, card included, so it must not take touches away from the
  // buttons and rows. Which touches it may act on is decided in shouldReceiveTouch.
  tap->setCancelsTouchesInView(false);
  tap->setDelegate(sharedAs<PVAccountChooserViewController>());
  view()->addGestureRecognizer(tap);
  // One corner only: the card's other corners stay square.
  if (const auto card = contentView.lock())
    UIViewExtension::roundCorners(*card, RectCorner::topRight, kChooserCornerRadius);
  tintButtons();
}

// Three accounts give rows of 336, so a table of 386 and a card of 500. The scene's root computes
// its frames from these constants in layoutSubviews, so new constants show only after a layout
// pass, which is forced here at once.
void PVAccountChooserViewController::sizeToAccounts() {
  const double rows = kRowHeight * static_cast<double>(users.size());
  ui::LayoutConstraint::setConstantOf(tableHeightConstraint, rows + kTableExtraHeight);
  ui::LayoutConstraint::setConstantOf(contentHeightConstraint, rows + kContentExtraHeight);
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

void PVAccountChooserViewController::tintButtons() {
  const auto tint = ui::Color::named("PVDarkTitle").value_or(ui::Color::black());
  if (const auto button = buttonAddAccount.lock()) {
    button->setTintColor(tint);
    // A template image takes the tint.
    if (const auto image = button->image()) {
      button->setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
    }
  }
  if (const auto button = backButton.lock()) button->setTintColor(tint);
}

void PVAccountChooserViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // A sign-out link is acted on once: a later appearance (after a cancelled confirmation, say)
  // does not ask again.
  if (const auto user = std::exchange(logoutRequestUser, nullptr)) deleteAccount(user);
}

// Reached from a row's sign-out button and from a sign-out link, and both count as the same
// analytics event. Success goes on through the shared PVUIUtil and needs no living chooser; only a
// failure message is tied to this one, and the pointer passed for it may be null by then.
void PVAccountChooserViewController::deleteAccount(const std::shared_ptr<PVUser>& user) {
  KAnalytics::trackEvent(KAEventType::ACCOUNT_CHOOSER_DELETE_ACCOUNT_CLICKED);
  const auto self = sharedAs<PVAccountChooserViewController>();
  PVAccountHandler::shared()->logout(self, user, [weak = std::weak_ptr(self)](std::optional<platform::Error> error) {
    if (!error) return PVUIUtil::shared()->showAccountChooserIfNeeded();
    UIViewControllerExtension::showFailure(weak.lock(), *error);
  });
}

void PVAccountChooserViewController::dismissView() {
  if (isRoot()) return leaveForTheApp();
  dismiss(false);
}

bool PVAccountChooserViewController::isRoot() const {
  // Uses the view only if it is loaded, so that asking does not load it. A chooser without a view
  // or outside a window is not the root.
  const auto shown = viewIfLoaded();
  const auto window = shown ? shown->window() : nullptr;
  return window && window->rootViewController().get() == this;
}

void PVAccountChooserViewController::leaveForTheApp() {
  if (const auto app = AppDelegate::current()) app->showRelevantScreen();
}

double PVAccountChooserViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  // The same constant that sizeToAccounts multiplies by; a different height here would leave the
  // table too short or too tall for its rows.
  return kRowHeight;
}

int PVAccountChooserViewController::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(users.size());
}

std::shared_ptr<ui::TableViewCell> PVAccountChooserViewController::cellForRow(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto cell = std::dynamic_pointer_cast<PVAccountChooserTableViewCell>(
      tableView.dequeueReusableCell(PVAccountChooserTableViewCell::kReuseIdentifier, indexPath));
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A negative row becomes a huge number in the cast, hence the check on the original value too.
  // The table always gets a cell, if only a plain one.
  if (!cell || indexPath.row < 0 || row >= users.size()) return std::make_shared<ui::TableViewCell>();
  // A reused row starts empty, so nothing of its previous account shows through.
  cell->imageView()->setImage(nullptr);
  cell->setUser(nullptr);
  for (const auto& label : {cell->labelUserName, cell->labelUserEmail}) {
    if (const auto shown = label.lock()) shown->setText("");
  }
  cell->setUser(users[row]);
  cell->setShowLogoutButton(showLogoutButtons);
  // Keeps a second tap from starting another sign-out of the same account while the first still
  // runs.
  if (const auto button = cell->buttonClose.lock()) button->setEnabled(!PVAccountHandler::isSigningOut(users[row]->kuid));
  cell->delegate = std::weak_ptr<DeleteAccount>(sharedAs<PVAccountChooserViewController>());
  return cell;
}

void PVAccountChooserViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (indexPath.row < 0 || row >= users.size()) return;
  const auto chosen = users[row];
  // An account on its way out is not made current.
  if (PVAccountHandler::isSigningOut(chosen->kuid)) return;
  // With a single account there is nothing to choose between, so it is taken without a question,
  // even if it is current already.
  if (users.size() < 2) return switchTo(chosen);
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (current && current->kuid == chosen->kuid) {
    // Choosing the current account changes nothing, so a presented chooser just stays open, while
    // a root one leads into the app.
    if (isRoot()) leaveForTheApp();
    return;
  }
  const auto name = chosen->profile ? chosen->profile->fullName() : "";
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<PVAccountChooserViewController>(), "Switch account",
      "Do you want to set " + name + " as your primary account?", nullptr, Localized::string("Common_ok"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<PVAccountChooserViewController>()), chosen] {
        KAnalytics::trackEvent(KAEventType::ACCOUNT_CHOOSER_ACCOUNTS_SWITCHED);
        if (const auto self = weak.lock()) self->switchTo(chosen);
      },
      nullptr);
}

void PVAccountChooserViewController::switchTo(const std::shared_ptr<PVUser>& user) {
  // Made current before the sync starts, and not undone if the sync fails or there is no app to
  // run it.
  PVUserHandler::shared()->setCurrentUserKuid(user->kuid);
  const auto app = AppDelegate::current();
  if (!app) return;
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  const auto kuid = user->kuid;
  app->launchSync(
      kuid,
      [weakApp = std::weak_ptr(app), overlay, kuid] {
        // Removed before the check below, so the overlay goes away even when the answer comes too
        // late to matter, for instance after another account was made current.
        PVUIUtil::shared()->removeLoadingScreen(overlay);
        // The screens of the account chosen, while it is still the current one.
        if (!PVUserHandler::isCurrentKUID(kuid)) return;
        if (const auto app = weakApp.lock()) app->showRelevantScreen();
      },
      [weak = std::weak_ptr(sharedAs<PVAccountChooserViewController>()), overlay, kuid](const platform::Error& error) {
        // The account is current already; the user may try again from here.
        PVUIUtil::shared()->removeLoadingScreen(overlay);
        if (PVUserHandler::isCurrentKUID(kuid)) UIViewControllerExtension::showFailure(weak.lock(), error);
      });
}

void PVAccountChooserViewController::addAccount(ui::Control&) {
  KAnalytics::trackEvent(KAEventType::ACCOUNT_CHOOSER_ADD_ACCOUNT_CLICKED);
  UIViewControllerExtension::presentLoginScreen(sharedAs<PVAccountChooserViewController>());
}

void PVAccountChooserViewController::manageAccounts(ui::Control&) {
  KAnalytics::trackEvent(KAEventType::ACCOUNT_CHOOSER_MANAGE_ACCOUNTS_CLICKED);
  setManageMode(true);
}

void PVAccountChooserViewController::backButtonClicked(ui::Control&) { setManageMode(false); }

// The flag must be set before the reload, because cellForRow copies it into each row. Back and
// manage swap places, and the bottom sign-in area disappears, but the header's add button stays
// usable.
void PVAccountChooserViewController::setManageMode(bool manage) {
  showLogoutButtons = manage;
  setHidden(backButton, !manage);
  setHidden(buttonManage, manage);
  setHidden(viewSigninWithAnotherAccount, manage);
  if (const auto table = tableAccounts.lock()) table->reloadData();
}

void PVAccountChooserViewController::closeButtonClicked(ui::Control&) {
  if (isRoot()) return leaveForTheApp();
  UIViewControllerExtension::closeScreen(sharedAs<PVAccountChooserViewController>(), true);
}

bool PVAccountChooserViewController::shouldReceiveTouch(ui::GestureRecognizer&,
                                                        const std::shared_ptr<ui::View>& touchedView) {
  const auto card = contentView.lock();
  // A touch counts as outside when its view or the card is unknown, so the chooser can still be
  // closed in that case. Touches within the card are refused and never reach dismissView.
  return !touchedView || !card || !touchedView->isDescendant(*card);
}

}  // namespace keyvant
