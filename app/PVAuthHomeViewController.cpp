/*
 * Builds the authenticator home screen in code and keeps it in step with the current account.
 * loadView lays out the header, banners, overlapping cards and shortcuts table; viewDidLoad then
 * hooks up gestures, observers and refresh, and starts a sync. Syncs, account switches,
 * notifications and reappearing lead back to setModeSetupView, which redraws from the account's
 * state. Replies that arrive later hold the screen weakly, and those of a sync are matched against
 * the current account id before they touch a view. Taps mostly become segues, and prepare
 * configures the destination by its type before it is shown.
 */
#include "app/PVAuthHomeViewController.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/AnalyticsFacade.h"
#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/Authenticator/SceneViews.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeAccountsController.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVMFATableViewCell.h"
#include "app/PVPWPrefController.h"
#include "app/PVTOTPViewController.h"
#include "app/PVUIUtil.h"
#include "app/SearchUIUtil.h"
#include "app/SlideInPresentationManager.h"
#include "app/UIColorExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/VisualEffectView.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KeloSearchKit.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Home = PVAuthHomeViewController;

// Notification name; its arrival makes home redraw through setModeSetupView.
constexpr const char* kUpdateHome = "updateHome";
// One-shot flags in UserDefaults: viewDidLoad reads this one and the next, clears the one it acts
// on and opens the matching screen.
constexpr const char* kShowDevices = "showDevices";
constexpr const char* kShowSessions = "showSessions";
// Stored as true by disableRestrictSignin just before it selects the settings tab.
constexpr const char* kShowRestrictSignin = "ShowRestrictSignin";
// While this default is true, showDIY skips the container screen and goes straight to the coach
// marks.
constexpr const char* kMigrationTour = "Coach_Migration_Tour";
// Zero-based, so this is the fourth tab; it must follow any reordering of the tab bar.
constexpr std::size_t kSettingsTab = 3;
constexpr double kHomeMargin = 20;
constexpr double kCardTop = 200;
constexpr double kCardHeight = 250;
// Corner radius as a share of a view's size: a card 250 high gets a radius of 25.
constexpr double kShareOfHeight = 0.1;
// The larger share used for low views: the strip, 44 high, gets 8.8 and a banner, 30 high, gets 6.
constexpr double kStripShare = 0.2;

// Looks inside a navigation controller for a root screen of the wanted type. Gives null when the
// destination is no navigation controller, its stack is empty or its first screen is of another
// type, so prepare can probe one destination for several types in turn.
template <class Screen>
std::shared_ptr<Screen> firstScreenOf(const std::shared_ptr<ui::ViewController>& destination) {
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(destination);
  if (!stack || stack->viewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<Screen>(stack->viewControllers().front());
}

// Outlet views are laid out in code: a view of that kind, added to `parent` and named.
template <class View>
std::shared_ptr<View> outletView(Home& home, const std::shared_ptr<ui::View>& parent, const std::string& name,
                                 ui::Rect frame, std::weak_ptr<View>& outlet) {
  // The outlet is set only as a weak reference and does not keep the view alive, which is why the
  // rest of the class locks and tests an outlet before using it.
  auto view = addSceneView<View>(parent, frame);
  home.registerOutlet(name, view);
  outlet = view;
  return view;
}

}  // namespace

// The two recognisers made here have no target and sit on no view. viewDidLoad replaces both
// before attaching them, so a target added to these would be lost.
PVAuthHomeViewController::PVAuthHomeViewController()
    : multiAccountsTapGesture(std::make_shared<ui::TapGestureRecognizer>()),
      restrictSigninTapGesture(std::make_shared<ui::TapGestureRecognizer>()),
      blurEffectView(std::make_shared<ui::VisualEffectView>()) {}

PVAuthHomeViewController::~PVAuthHomeViewController() = default;

// For callbacks that may run after the screen has gone: they lock it when they fire and do nothing
// if that fails, instead of prolonging its life.
std::weak_ptr<Home> PVAuthHomeViewController::weakSelf() { return sharedAs<Home>(); }

// Creates parents before children, since each view is added to its parent as it is made and child
// frames are relative to that parent. Texts that depend on the account are not filled in here;
// only fixed titles and icons are.
void PVAuthHomeViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = root->bounds().size.width;
  // Width between the side margins: on a root 390 wide it is 390 - 2 * 20 = 350. Frames inside the
  // cards are derived from it.
  const double inner = width - 2 * kHomeMargin;
  auto& self = *this;
  const auto scroll =
      outletView<ui::ScrollView>(self, root, "scrollViewHome", root->bounds(), scrollViewHome);

  // Header: the strip of the other accounts, add account and search.
  const auto strip =
      outletView<ui::View>(self, scroll, "viewMultiAccount", {kHomeMargin, 60, 130, 44}, viewMultiAccount);
  outletView<ui::ImageView>(self, strip, "imageMC1", {4, 2, 40, 40}, imageMC1);
  outletView<ui::ImageView>(self, strip, "imageMC2", {36, 2, 40, 40}, imageMC2);
  outletView<ui::Label>(self, strip, "labelCount", {80, 2, 44, 40}, labelCount);
  const auto add =
      outletView<ui::Button>(self, scroll, "buttonAddAccount", {width - 110, 60, 44, 44}, buttonAddAccount);
  add->setAccessibilityIdentifier("Add account");
  add->setImage(ui::Image::named("add_account_icon"));
  add->addTarget(sharedAs<Home>(), &Home::addNewAccount, ui::ControlEvent::touchUpInside);
  const auto searchButton =
      outletView<ui::Button>(self, scroll, "buttonSearch", {width - 60, 60, 44, 44}, buttonSearch);
  searchButton->setAccessibilityIdentifier("Search");
  searchButton->setImage(ui::Image::named("search_icon-1"));
  searchButton->addTarget(sharedAs<Home>(), &Home::search, ui::ControlEvent::touchUpInside);
  outletView<ui::Label>(self, scroll, "labelLastSynced", {kHomeMargin, 108, inner, 20}, labelLastSynced);

  // Banners: recovery set-up and the code list of other services.
  const auto recoveryBanner =
      outletView<ui::View>(self, scroll, "viewBannerRecovery", {kHomeMargin, 130, inner, 30}, viewBannerRecovery);
  auto recoveryAction = addSceneView<ui::Button>(recoveryBanner, {0, 0, inner, 30});
  recoveryAction->setTitle(Localized::string("PV_home_recovery_banner"));
  recoveryAction->addTarget(sharedAs<Home>(), &Home::showRecoveryScreen, ui::ControlEvent::touchUpInside);
  const auto tpBanner =
      outletView<ui::View>(self, scroll, "viewBannerTPAuth", {kHomeMargin, 164, inner, 30}, viewBannerTPAuth);
  const auto tpBackground =
      outletView<ui::View>(self, tpBanner, "viewTPAuthBG", {0, 0, inner, 30}, viewTPAuthBG);
  auto tpAction = addSceneView<ui::Button>(tpBackground, {0, 0, inner, 30});
  tpAction->setTitle(Localized::string("PV_home_authenticator_banner"));
  tpAction->addTarget(sharedAs<Home>(), &Home::showTPScreen, ui::ControlEvent::touchUpInside);

  // The no-MFA, primary, recovery and secondary cards get this same frame and lie on top of each
  // other, so what the user sees depends on which of them are hidden. Showing one without hiding
  // the others makes them overlap.
  const ui::Rect card{kHomeMargin, kCardTop, inner, kCardHeight};
  // Photo, name and email at the top of a card. The texts start at 80 and are inner - 140 wide;
  // with inner at 350 they end at 290, just short of the Edit button, which starts at 350 - 56 =
  // 294 on the primary card.
  const auto profileRows = [&](const std::shared_ptr<ui::View>& parent, const char* image, const char* name,
                               const char* email, std::weak_ptr<ui::ImageView>& imageOutlet,
                               std::weak_ptr<ui::Label>& nameOutlet, std::weak_ptr<ui::Label>& emailOutlet) {
    outletView<ui::ImageView>(self, parent, image, {12, 12, 56, 56}, imageOutlet);
    outletView<ui::Label>(self, parent, name, {80, 14, inner - 140, 24}, nameOutlet);
    outletView<ui::Label>(self, parent, email, {80, 40, inner - 140, 20}, emailOutlet);
  };
  // An icon and its label at a given height. With inner at 350 the label runs from 48 to 238,
  // which leaves room for the scan button that starts at 350 - 96 = 254 on the row it shares.
  const auto preferenceRow = [&](const std::shared_ptr<ui::View>& parent, double top, const char* label,
                                 const char* image, std::weak_ptr<ui::Label>& labelOutlet,
                                 std::weak_ptr<ui::ImageView>& imageOutlet) {
    outletView<ui::ImageView>(self, parent, image, {12, top, 28, 28}, imageOutlet);
    outletView<ui::Label>(self, parent, label, {48, top, inner - 160, 28}, labelOutlet);
  };

  // No-MFA card.
  const auto noMFA = outletView<ui::View>(self, scroll, "viewNoMFA", card, viewNoMFA);
  profileRows(noMFA, "imageNoMFAProfile", "noMFAUserName", "noMFAEmail", imageNoMFAProfile, noMFAUserName,
              noMFAEmail);
  // Zero lines means no limit, so a long text wraps within the 80 points of height.
  outletView<ui::Label>(self, noMFA, "labelNoMFA", {12, 80, inner - 24, 80}, labelNoMFA)->setNumberOfLines(0);
  const auto setUp =
      outletView<ui::Button>(self, noMFA, "buttonNoMFA_setUP", {12, 180, inner - 24, 44}, buttonNoMFA_setUP);
  setUp->setTitle(Localized::string("PV_home_nomfa_setup"));
  setUp->addTarget(sharedAs<Home>(), &Home::setupMFA, ui::ControlEvent::touchUpInside);

  // Primary card.
  const auto primaryBackground = outletView<ui::View>(self, scroll, "viewMFABG", card, viewMFABG);
  // Fills its background card exactly. The two are separate views because design gives them
  // different shadows and leaves the bottom right corner of this one square.
  const auto primary =
      outletView<ui::View>(self, primaryBackground, "viewMFA", {0, 0, inner, kCardHeight}, viewMFA);
  profileRows(primary, "imageUser", "labelUserName", "labelEmail", imageUser, labelUserName, labelEmail);
  const auto edit = outletView<ui::Button>(self, primary, "buttonEdit", {inner - 56, 12, 44, 44}, buttonEdit);
  edit->setAccessibilityIdentifier("Edit");
  edit->setImage(ui::Image::named("edit_mode_icon"));
  edit->addTarget(sharedAs<Home>(), &Home::changeModePref, ui::ControlEvent::touchUpInside);
  outletView<ui::Label>(self, primary, "labelMFATitle", {12, 76, inner - 24, 22}, labelMFATitle);
  preferenceRow(primary, 104, "labelPasswordless", "imagePasswordless", labelPasswordless, imagePasswordless);
  preferenceRow(primary, 138, "labelBiometric", "imageBiometric", labelBiometric, imageBiometric);
  preferenceRow(primary, 172, "labelPreference", "imagePreference", labelPreference, imagePreference);
  const auto scan =
      outletView<ui::Button>(self, primary, "buttonSigninPref", {inner - 96, 172, 84, 28}, buttonSigninPref);
  scan->addTarget(sharedAs<Home>(), &Home::scanQR, ui::ControlEvent::touchUpInside);
  // A plain view rather than a button; it reacts to taps only through the recogniser that
  // viewDidLoad attaches.
  const auto restricted = outletView<ui::View>(self, primary, "viewRestrictSignin", {12, 210, inner - 24, 30},
                                               viewRestrictSignin);
  addSceneView<ui::Label>(restricted, {0, 0, inner - 24, 30})
      ->setText(Localized::string("PV_home_restrict_signin"));

  // Recovery card.
  const auto recovery = outletView<ui::View>(self, scroll, "viewRecovery", card, viewRecovery);
  const auto recoveryContent = outletView<ui::View>(self, recovery, "viewRecoveryContent",
                                                    {0, 0, inner, kCardHeight}, viewRecoveryContent);
  profileRows(recoveryContent, "imageUserRecovery", "labelRecoveryUserName", "labelRecoveryEmail",
              imageUserRecovery, labelRecoveryUserName, labelRecoveryEmail);
  outletView<ui::Label>(self, recoveryContent, "labelRecovery_Title", {12, 76, inner - 24, 22},
                        labelRecovery_Title);
  outletView<ui::Label>(self, recoveryContent, "labelRecovery_pref", {12, 100, inner - 24, 40},
                        labelRecovery_pref)
      ->setNumberOfLines(0);
  outletView<ui::ImageView>(self, recoveryContent, "imageRecovery_mode", {12, 146, 28, 28},
                            imageRecovery_mode);
  outletView<ui::ImageView>(self, recoveryContent, "imageRecovery_password", {48, 146, 28, 28},
                            imageRecovery_password);
  outletView<ui::ImageView>(self, recoveryContent, "imageRecovery_biometric", {84, 146, 28, 28},
                            imageRecovery_biometric);
  const auto makeSecondaryButton =
      outletView<ui::Button>(self, recoveryContent, "buttonRecovery_makeSecondary", {12, 190, inner - 80, 44},
                             buttonRecovery_makeSecondary);
  makeSecondaryButton->setTitle(Localized::string("PVHome_recovery_makeSecondary"));
  makeSecondaryButton->addTarget(sharedAs<Home>(), &Home::makeSecondary, ui::ControlEvent::touchUpInside);
  // The title button and this arrow beside it run the same action, so they behave as one control;
  // a change to one target belongs on both.
  const auto makeSecondaryArrow =
      outletView<ui::Button>(self, recoveryContent, "buttonRecovery_makeSecondary_Arrow",
                             {inner - 56, 190, 44, 44}, buttonRecovery_makeSecondary_Arrow);
  makeSecondaryArrow->setImage(ui::Image::named("arrow_right"));
  makeSecondaryArrow->addTarget(sharedAs<Home>(), &Home::makeSecondary, ui::ControlEvent::touchUpInside);

  // Secondary card.
  const auto secondary = outletView<ui::View>(self, scroll, "viewSecondary", card, viewSecondary);
  const auto secondaryProfile =
      outletView<ui::View>(self, secondary, "viewSecondaryProfile", {0, 0, inner, 76}, viewSecondaryProfile);
  profileRows(secondaryProfile, "imageUserSecondary", "labelSecondaryUserName", "labelSecondaryEmail",
              imageUserSecondary, labelSecondaryUserName, labelSecondaryEmail);
  // Starts where the 76-high profile part ends and takes the remaining 250 - 76 = 174. The row
  // positions below are relative to this view, not to the card.
  const auto secondaryContent = outletView<ui::View>(
      self, secondary, "viewSecondaryMFAContent", {0, 76, inner, kCardHeight - 76}, viewSecondaryMFAContent);
  outletView<ui::Label>(self, secondaryContent, "labelSecondaryMFATitle", {12, 0, inner - 24, 22},
                        labelSecondaryMFATitle);
  preferenceRow(secondaryContent, 28, "labelSecondaryPasswordPref", "imageSecondaryPasswordPref",
                labelSecondaryPasswordPref, imageSecondaryPasswordPref);
  preferenceRow(secondaryContent, 62, "labelSecondaryBiometric", "imageSecondaryBiometric",
                labelSecondaryBiometric, imageSecondaryBiometric);
  preferenceRow(secondaryContent, 96, "labelSecondaryModePref", "imageSecondaryModePref",
                labelSecondaryModePref, imageSecondaryModePref);
  outletView<ui::Button>(self, secondaryContent, "buttonSecondaryScanQR", {inner - 96, 96, 84, 28},
                         buttonSecondaryScanQR)
      ->addTarget(sharedAs<Home>(), &Home::scanQR, ui::ControlEvent::touchUpInside);

  // The offline sign-in, shared by the primary and secondary cards, and the shortcuts.
  const double below = kCardTop + kCardHeight + 12;
  const auto stack = outletView<ui::View>(self, scroll, "stackView", {kHomeMargin, below, inner, 48}, stackView);
  const auto offline =
      outletView<ui::Button>(self, stack, "buttonOfflineSignin", {0, 0, inner, 48}, buttonOfflineSignin);
  // Only the MFA cards title it; until one does it stays out of sight rather than an empty spot.
  offline->setAccessibilityIdentifier("buttonOfflineSignin");
  offline->setHidden(true);
  offline->addTarget(sharedAs<Home>(), &Home::problemSigning, ui::ControlEvent::touchUpInside);
  // Height for exactly three rows, while numberOfRows follows arrayRows. A fourth shortcut needs
  // this frame, the table's frame and the scroll content size to grow, as well as a new case in
  // didSelectRow.
  const auto options = outletView<ui::View>(self, scroll, "viewUserOptions",
                                            {kHomeMargin, below + 60, inner, 3 * kRowHeight}, viewUserOptions);
  const auto table =
      outletView<ui::TableView>(self, options, "tableAuth", {0, 0, inner, 3 * kRowHeight}, tableAuth);
  table->registerCell(PVMFATableViewCell::kReuseIdentifier, [] { return PVMFATableViewCell::make(); });
  table->setDataSource(sharedAs<Home>());
  table->setDelegate(sharedAs<Home>());
  scroll->setContentSize({width, below + 60 + 3 * kRowHeight + kHomeMargin});
}

// Shows what is already known about the account first and starts the sync last, so the screen has
// content while the sync is under way.
void PVAuthHomeViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Settles the layout now, because the blocks queued below read view bounds for corner radii and
  // for the gradient's size.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  design();
  resetAllUserImages();
  setModeSetupView();
  // The observation is kept in a field, and the block captures the screen weakly so that being
  // registered does not keep the screen alive.
  updateHomeObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      kUpdateHome, nullptr, [weak = weakSelf()](const platform::Notification&) {
        if (const auto home = weak.lock()) home->setModeSetupView();
      });
  coachMarksController->dataSource = sharedAs<Home>();
  coachMarksController->delegate = sharedAs<Home>();
  coachMarksController->overlayTakesTouches = true;
  coachMarksController->overlayColor = ui::Color::rgba(0.046875, 0.05078125, 0.078125, 0.8);

  // Fresh recognisers with their targets set before they are attached. If an outlet is gone, its
  // recogniser is left unattached and the rest of the set-up goes on.
  multiAccountsTapGesture = std::make_shared<ui::TapGestureRecognizer>();
  multiAccountsTapGesture->addTarget(sharedAs<Home>(), &Home::showMultiAccounts);
  if (const auto strip = viewMultiAccount.lock()) strip->addGestureRecognizer(multiAccountsTapGesture);
  restrictSigninTapGesture = std::make_shared<ui::TapGestureRecognizer>();
  restrictSigninTapGesture->addTarget(sharedAs<Home>(), &Home::disableRestrictSignin);
  if (const auto restricted = viewRestrictSignin.lock())
    restricted->addGestureRecognizer(restrictSigninTapGesture);

  // Queued after design's block on the same main queue, so it runs after the card has been
  // rounded. The gradient runs left to right along the bottom edge's coordinates, from 10% opacity
  // to none. Its frame is taken once from the card's bounds and does not follow a later resize.
  platform::DispatchQueue::main()->async([weak = weakSelf()] {
    const auto home = weak.lock();
    const auto card = home ? home->viewMFA.lock() : nullptr;
    if (!card) return;
    auto gradient = std::make_shared<ui::GradientLayer>();
    gradient->frame = {{0, 0}, card->bounds().size};
    gradient->colors = {UIColorExtension::fromHexString("5C83CD").withAlphaComponent(0.1),
                        UIColorExtension::fromHexString("5C69CD").withAlphaComponent(0.0)};
    gradient->startPoint = {0, 1};
    gradient->endPoint = {1, 1};
    card->layer().addSublayer(gradient);
  });

  if (const auto scroll = scrollViewHome.lock()) {
    auto refresh = std::make_shared<ui::RefreshControl>();
    refresh->addTarget(sharedAs<Home>(), &Home::handleRefreshControl, ui::ControlEvent::valueChanged);
    scroll->setRefreshControl(refresh);
  }

  auto& defaults = platform::UserDefaults::standard();
  // The flag is cleared and saved before the segue is scheduled, so the screen is opened once and
  // not again on the next load. When both flags are set the devices screen wins and the sessions
  // flag stays for a later load.
  if (defaults.boolForKey(kShowDevices)) {
    defaults.set(false, kShowDevices);
    defaults.synchronize();
    performSegueLater("PVDevicesViewController");
  } else if (defaults.boolForKey(kShowSessions)) {
    defaults.set(false, kShowSessions);
    defaults.synchronize();
    performSegueLater("PVSessionsViewController");
  }
  syncCurrentAccount();
}

// Runs a segue after a fixed delay instead of during viewDidLoad. The delay constant is in seconds
// and is turned into whole milliseconds, so 0.5 would give 500; the screen is locked only when the
// timer fires.
void PVAuthHomeViewController::performSegueLater(const std::string& identifier) {
  platform::DispatchQueue::main()->asyncAfter(
      std::chrono::milliseconds(static_cast<int>(kFlagSegueDelaySeconds * 1000)),
      [weak = weakSelf(), identifier] {
        if (const auto home = weak.lock()) home->performSegue(identifier);
      });
}

// Reads the account again and redraws. It serves both the first load and pull to refresh, so its
// callbacks also stop the refresh control.
void PVAuthHomeViewController::syncCurrentAccount() {
  const auto app = AppDelegate::current();
  if (!app) return;
  // Remembered at the start so that a reply can be matched with the account it was asked for.
  const auto kuid = ChangesUnderWay::currentKuid();
  app->launchSync(
      kuid,
      [weak = weakSelf(), kuid] {
        platform::DispatchQueue::main()->async([weak, kuid] {
          // Checked on the main queue, right before the views are touched, rather than when the
          // reply comes in. If the user moved from account A to B in between, A's reply is dropped
          // instead of redrawing home for B.
          const auto home = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
          if (!home) return;
          if (const auto scroll = home->scrollViewHome.lock(); scroll && scroll->refreshControl()) {
            scroll->refreshControl()->endRefreshing();
          }
          home->setModeSetupView();
        });
      },
      [weak = weakSelf(), kuid](const platform::Error& error) {
        if (!PVUserHandler::isCurrentKUID(kuid)) return;
        if (const auto home = weak.lock()) home->launchSyncFailed(error);
      });
}

// Stops the refresh control, then reports the error. makeSecondary also ends up here when its
// follow-up sync fails, so this must work when no pull to refresh is going on.
void PVAuthHomeViewController::launchSyncFailed(const platform::Error& error) {
  if (const auto scroll = scrollViewHome.lock(); scroll && scroll->refreshControl()) {
    scroll->refreshControl()->endRefreshing();
  }
  UIViewControllerExtension::showFailure(sharedAs<Home>(), error);
}

// The blur is taken off after each layout pass and again in viewDidAppear; taking off a view that
// has no parent does nothing, so the repetition does no harm.
void PVAuthHomeViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  blurEffectView->removeFromSuperview();
}

void PVAuthHomeViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  blurEffectView->removeFromSuperview();
  // What the cards and banners show may have changed while home was out of sight.
  setModeSetupView();
  // searchUtil is made in design's queued block, so it can still be null when this runs.
  if (searchUtil) {
    if (const auto screen = searchUtil->viewController(); screen && screen->tabBarController()) {
      screen->tabBarController()->tabBar()->setHidden(false);
    }
  }
  if (const auto table = tableAuth.lock()) table->reloadData();
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // Without a user or an email there is nothing to identify to analytics, and neither the
  // container screen nor the coach marks are started from here.
  if (!user || !user->userEmail) return;
  const auto baseDomain = AnalyticsFacade::baseDomainOfAccount(user->kuid);
  const auto analytics = AnalyticsFacade::shared();
  // Set before trackLogIn below, so that it is in place by the time the consent prompt can be
  // dismissed. The status value passed in is ignored: showDIY follows whatever it is.
  analytics->setUserConsentDismissCompletionHandler([weak = weakSelf()](std::int32_t) {
    if (const auto home = weak.lock()) home->showDIY();
  });
  const auto& email = *user->userEmail;
  // With no consent status recorded, only the log-in is tracked and showDIY is left to the handler
  // above. Otherwise the account is set as current and showDIY runs at once.
  if (analytics->getPrivacyStatusOfUser(email, baseDomain) == AnalyticsFacade::kNoConsentStatus) {
    return analytics->trackLogIn(email, baseDomain);
  }
  analytics->setCurrentUser(email, baseDomain);
  showDIY();
}

// Ends a running tour when home goes out of sight and drops its steps. The path from viewDidAppear
// through showDIY can start prepareCoachMarks again on return.
void PVAuthHomeViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  coachMarksAssetsArray.clear();
  coachMarksController->stop();
}

// Applies shadows and rounded corners in one block on a later turn of the main queue, since the
// radii are computed from view bounds. The helpers skip views that no longer exist and measure
// them as 0. The block also creates searchUtil, so code that needs it must cope with its absence
// until then.
void PVAuthHomeViewController::design() {
  platform::DispatchQueue::main()->async([weak = weakSelf()] {
    const auto home = weak.lock();
    if (!home) return;
    home->searchUtil = std::make_shared<SearchUIUtil>(home);
    const auto heightOf = [](const std::weak_ptr<ui::View>& outlet) {
      const auto view = outlet.lock();
      return view ? view->bounds().size.height : 0.0;
    };
    const auto widthOf = [](const std::weak_ptr<ui::View>& outlet) {
      const auto view = outlet.lock();
      return view ? view->bounds().size.width : 0.0;
    };
    const auto shadow = [](const std::weak_ptr<ui::View>& outlet, bool violet) {
      if (const auto view = outlet.lock())
        violet ? UIViewExtension::dropVioletShadow(*view) : UIViewExtension::dropShadow(*view);
    };
    const auto round = [](const std::weak_ptr<ui::View>& outlet, unsigned corners, double radius) {
      if (const auto view = outlet.lock()) UIViewExtension::roundCorners(*view, corners, radius);
    };
    constexpr unsigned all = RectCorner::allCorners;
    // Rounds three corners and leaves the bottom right one square.
    constexpr unsigned openBottomRight = RectCorner::topLeft | RectCorner::topRight | RectCorner::bottomLeft;
    const std::weak_ptr<ui::View> table = home->tableAuth.lock();
    shadow(home->viewMFABG, true);
    shadow(home->viewNoMFA, false);
    shadow(home->viewMFA, false);
    shadow(home->viewRecovery, true);
    shadow(table, true);
    shadow(home->stackView, true);
    shadow(home->viewUserOptions, true);
    shadow(home->viewSecondaryMFAContent, true);
    shadow(home->viewRecoveryContent, true);
    shadow(home->viewSecondary, true);
    shadow(home->viewMultiAccount, true);
    // Measured once and used for the primary card, its background and also the shortcuts
    // container, so these three share one radius, 25 at the height set in loadView, whatever the
    // container's own height.
    const double cardHeight = heightOf(home->viewMFA);
    round(home->viewMFABG, all, kShareOfHeight * cardHeight);
    round(home->viewNoMFA, all, kShareOfHeight * heightOf(home->viewNoMFA));
    round(home->viewMFA, openBottomRight, kShareOfHeight * cardHeight);
    round(home->viewRecovery, all, kShareOfHeight * heightOf(home->viewRecovery));
    // The table's radius comes from its width, unlike the others: 0.1 * 350 = 35 on a screen 390
    // wide. Clipping is switched on next so that the rows do not draw over the rounded corners.
    round(table, all, kShareOfHeight * widthOf(table));
    if (const auto shortcuts = table.lock()) shortcuts->setClipsToBounds(true);
    round(home->stackView, all, kShareOfHeight * heightOf(home->stackView));
    round(home->viewUserOptions, all, kShareOfHeight * cardHeight);
    round(home->viewSecondaryMFAContent, all, kShareOfHeight * heightOf(home->viewSecondaryMFAContent));
    round(home->viewRecoveryContent, openBottomRight, kShareOfHeight * heightOf(home->viewRecoveryContent));
    round(home->viewSecondary, all, kShareOfHeight * heightOf(home->viewSecondary));
    round(home->viewMultiAccount, all, kStripShare * heightOf(home->viewMultiAccount));
    for (const auto& banner : {home->viewBannerTPAuth, home->viewTPAuthBG, home->viewBannerRecovery}) {
      round(banner, all, kStripShare * heightOf(banner));
    }
    round(home->viewSecondaryProfile, openBottomRight, kShareOfHeight * heightOf(home->viewSecondaryProfile));
    round(std::weak_ptr<ui::View>(home->buttonSigninPref.lock()), all, 6);
    for (const auto& icon :
         {home->imagePasswordless, home->imageBiometric, home->imagePreference, home->imageSecondaryModePref,
          home->imageSecondaryBiometric, home->imageSecondaryPasswordPref}) {
      round(std::weak_ptr<ui::View>(icon.lock()), all, 8);
    }
    for (const auto& photo : {home->imageUser, home->imageNoMFAProfile, home->imageUserSecondary}) {
      round(std::weak_ptr<ui::View>(photo.lock()), all, 14);
    }
    shadow(home->viewSecondaryMFAContent, true);
  });
}

// Writes name and email into the labels of the four cards at once, so whichever card is shown
// later already has them. A user without a profile gets an empty name; without a user the labels
// keep their old text. Either way it ends with the primary card hidden and the no-MFA card
// visible, so code that picks another card has to run after this.
void PVAuthHomeViewController::setAccountLabels() {
  if (const auto user = PVUserHandler::shared()->getCurrentUser()) {
    const std::string name = user->profile ? user->profile->fullName() : "";
    for (const auto& label : {labelUserName, labelRecoveryUserName, noMFAUserName, labelSecondaryUserName}) {
      if (const auto shown = label.lock()) shown->setText(name);
    }
    for (const auto& label : {labelEmail, labelRecoveryEmail, noMFAEmail, labelSecondaryEmail}) {
      if (const auto shown = label.lock()) shown->setText(user->userEmail);
    }
  }
  if (const auto card = viewMFA.lock()) card->setHidden(true);
  if (const auto card = viewNoMFA.lock()) card->setHidden(false);
}

void PVAuthHomeViewController::handleRefreshControl() { syncCurrentAccount(); }

// Changes no sign-in restriction itself: it leaves a flag and moves to the settings tab. The flag
// is saved before the tab is selected so that it is already there when that tab appears.
void PVAuthHomeViewController::disableRestrictSignin() {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, kShowRestrictSignin);
  defaults.synchronize();
  if (const auto tabs = tabBarController()) tabs->setSelectedIndex(kSettingsTab);
}

// Decides what comes before the coach marks. A migrated account whose tour flag is not set gets
// the container screen, with the coach marks handed over as its callback; others go straight to
// the marks. An unset isMigrated counts as not migrated. This method only reads the tour flag.
void PVAuthHomeViewController::showDIY() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  const bool migrated = user && user->isMigrated.value_or(false);
  if (!migrated || platform::UserDefaults::standard().boolForKey(kMigrationTour)) return prepareCoachMarks();
  const auto tabs = tabBarController();
  if (!tabs) return;
  PVDIYContainerViewController::show(tabs, false, [weak = weakSelf()] {
    if (const auto home = weak.lock()) home->prepareCoachMarks();
  });
}

void PVAuthHomeViewController::search() {
  // Null until design's queued block has run; a tap before that is ignored and not tracked.
  if (!searchUtil) return;
  KAnalytics::trackEvent(KAEventType::LANDING_PAGE_SEARCH_ICON_CLICKED);
  auto info = std::make_shared<searchkit::AppViewControllerInfo>();
  info->storyBoardName = "Main";
  info->viewControllerIdentifier = "PVAuthHomeViewController";
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(searchUtil->viewController(), info);
}

// Sends the account's present mode, biometric and passwordless settings back unchanged through
// configureMode, then syncs the account so that home is redrawn from the new state.
void PVAuthHomeViewController::makeSecondary() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_SET_AS_SECONDARY_CLICKED);
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  // The overlay stays until the account is read again.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInMode(user->kuid), view());
  // Without a change object nothing is sent, as there would be nothing to end when the reply
  // arrives.
  if (!change) return;
  // A stored mode that cannot be read is sent as None.
  const auto mode = MFAModesFromRawValue(user->modePref).value_or(MFAModes::None);
  PVMFAPrefAPIHandler::shared()->configureMode(
      *change, mode, user->isBiometric, user->isPasswordless,
      [weak = weakSelf(), change](std::optional<nlohmann::json> result, std::optional<platform::Error> error,
                                  const std::string& kuid) {
        // Gives the screen only if it still exists and the account in the reply is still the
        // current one. It is asked again at each use, because the user may switch accounts between
        // the reply and the end of the sync.
        const auto shown = [weak, kuid] { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
        const auto app = AppDelegate::current();
        // The change has to be ended on each path out. These three cases start no sync and end it
        // here; otherwise one of the two sync callbacks does. A new early return that forgets this
        // would leave the overlay up.
        if (error || !result || !app) change->end();
        if (error) {
          const auto home = shown();
          // A refused authorisation gets no alert from here; other errors show their own
          // description.
          if (!home || AccountsServerReply::isRefusedAuthorisation(*error)) return;
          return UIViewControllerExtension::showAlert(home, std::nullopt, error->localizedDescription(), {}, {});
        }
        if (!result || !app) return;
        // Syncs the account named in the reply even if another one is current by now. Only the
        // redraw and the messages depend on the account still being shown.
        app->launchSync(
            kuid,
            [shown, change] {
              change->end();
              if (const auto home = shown()) home->setModeSetupView();
            },
            [shown, change](const platform::Error& failure) {
              change->end();
              if (const auto home = shown()) home->launchSyncFailed(failure);
            });
        // Reports that the mode change was accepted. It is not tied to the sync, which may still
        // fail and show its own error.
        if (const auto home = shown()) UIViewControllerExtension::showToast(home, "Success", true);
      });
}

void PVAuthHomeViewController::showTPScreen() { performSegue("PVAuthenticatorTableViewController"); }

void PVAuthHomeViewController::setupMFA() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_SET_AUTH_MODE_CLICKED);
  performSegue("PVPWPrefController_N");
}

void PVAuthHomeViewController::changeModePref() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_EDIT_MODE_CLICKED);
  performSegue("PVEditMFAViewController_N");
}

void PVAuthHomeViewController::showRecoveryScreen() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_RECOVERY_SETUP_CLICKED);
  performSegue("PVRecoveryViewController");
}

void PVAuthHomeViewController::problemSigning() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_TROUBLE_SIGN_IN_CLICKED);
  checkAndShowTOTP();
}

// Opens the code screen, after a biometric confirmation if the account has biometrics on. A failed
// confirmation opens nothing and shows no message from here.
void PVAuthHomeViewController::checkAndShowTOTP() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  if (!user->isBiometric) {
    performSegue("PVTOTPViewController");
    return;
  }
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<Home>(), [weak = weakSelf()](std::optional<platform::Error> error) {
        const auto home = weak.lock();
        if (!home || error) return;
        // Set before the segue so that it already holds while the next screen is being prepared.
        home->didVerifyBiometric = true;
        home->performSegue("PVTOTPViewController");
      });
}

// Opens the edit screen when thisUser has a readable mode other than None, and the set-up screen
// otherwise, which includes the case of no user. It reads the thisUser field, not the handler's
// current user as most methods here do, so that field must be up to date.
void PVAuthHomeViewController::enablePasswordless() {
  const auto mode = thisUser ? MFAModesFromRawValue(thisUser->modePref) : std::nullopt;
  performSegue(mode && *mode != MFAModes::None ? "PVEditMFAViewController_N" : "PVPWPrefController_N");
}

void PVAuthHomeViewController::didSwitchAccount(const std::shared_ptr<ui::ViewController>&) {
  setModeSetupView();
}

int PVAuthHomeViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(arrayRows.size()); }

// Titles and icons come from two parallel arrays, each checked against its own length. A row
// beyond the end of one leaves that part of the cell as it was, so a reused cell could keep an old
// icon if the arrays differ in length.
std::shared_ptr<ui::TableViewCell> PVAuthHomeViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<PVMFATableViewCell>(
      tableView.dequeueReusableCell(PVMFATableViewCell::kReuseIdentifier, indexPath));
  // Covers a dequeue that gives no cell of the expected type, so the table still gets one.
  if (!cell) cell = PVMFATableViewCell::make();
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (const auto title = cell->titleLabel.lock(); title && row < arrayRows.size())
    title->setText(arrayRows[row]);
  if (const auto icon = cell->imageIcon.lock(); icon && row < arrayRowImages.size()) {
    icon->setImage(ui::Image::named(arrayRowImages[row]));
  }
  return cell;
}

double PVAuthHomeViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

// The cases rely on the order of arrayRows: devices, sessions, backup codes. Reordering the titles
// without changing the cases would open the wrong screens. The third row tracks no event.
void PVAuthHomeViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  switch (indexPath.row) {
    case 0:
      KAnalytics::trackEvent(KAEventType::AUTHENTICATION_DEVICES_TAB_CLICKED);
      performSegue("PVDevicesViewController");
      return;
    case 1:
      KAnalytics::trackEvent(KAEventType::AUTHENTICATION_SESSION_TAB_CLICKED);
      performSegue("PVSessionsViewController");
      return;
    case 2:
      performSegue("PVBackupCodeViewController");
      return;
    default:
      return;
  }
}

// Made on first use and then kept in a field, so repeated openings of the sheet share one manager
// that the screen itself holds on to.
std::shared_ptr<SlideInPresentationManager> PVAuthHomeViewController::slideInTransitioningDelegate() {
  if (!slideInTransitioningDelegate_)
    slideInTransitioningDelegate_ = std::make_shared<SlideInPresentationManager>();
  return slideInTransitioningDelegate_;
}

// Recognises the destination by its type and not by the segue's identifier, so renaming a segue
// does not break it. The code sheet is the destination itself, while the other three are looked up
// as the root of a navigation controller. Other destinations pass through untouched.
void PVAuthHomeViewController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto& destination = segue.destination();
  if (const auto sheet = std::dynamic_pointer_cast<PVTOTPViewController>(destination)) {
    sheet->setTransitioningDelegate(slideInTransitioningDelegate());
    // The custom style is what makes the transitioning delegate set above supply the presentation;
    // with a standard style the sheet would not slide in its own way.
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    sheet->scanQRDelegate = sharedAs<Home>();
  }
  if (const auto prompt = firstScreenOf<PVPWPrefController>(destination)) prompt->hideSkipOption = true;
  if (const auto edit = firstScreenOf<PVEditMFAViewController>(destination)) {
    edit->showClose = true;
    edit->editMode = true;
  }
  if (const auto drawer = firstScreenOf<PVAuthHomeAccountsController>(destination)) {
    KAnalytics::trackEvent(KAEventType::AUTHENTICATION_ACCOUNT_CHOOSER_CLICKED);
    // Set on the navigation controller, as that is what gets presented, not the drawer inside it.
    destination->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    // Lets the drawer report a switch back through didSwitchAccount. The reference is weak, so the
    // drawer does not keep home alive.
    drawer->delegate = std::weak_ptr<SwitchAccountDelegate>(sharedAs<Home>());
  }
}

}  // namespace keyvant
