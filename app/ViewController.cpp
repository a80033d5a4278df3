/*
 * Builds the signed-out screen in code and handles its two buttons. Loading the view creates the
 * container, label and buttons and wires the taps; only then can viewDidLoad set the buttons'
 * visibility and slide the onboarding pager beneath them. Signing in goes through a static check
 * of the push token that other screens can call too. Going on as a guest saves that choice in the
 * user defaults and replaces the window's root.
 */
#include "app/ViewController.h"

#include "app/AppDelegate.h"
#include "app/PVGuestTabBarController.h"
#include "app/PVOnboardingContainerViewController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/UIApplicationExtension.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

std::shared_ptr<ui::Button> buttonTitled(const std::string& key, ui::Rect frame) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setTitle(Localized::string(key));
  return button;
}

// The app never registered for pushes.
void showPushNotificationsNeeded(const std::shared_ptr<ui::ViewController>& screen) {
  UIViewControllerExtension::showPopUpAlert(
      screen, std::nullopt, "Keyvant uses Push notifications to enhance your Kelo account's security",
      nullptr, std::string("OK"), std::nullopt, nullptr, nullptr);
}

}  // namespace

void ViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;

  auto container = std::make_shared<ui::View>(root->bounds());
  root->addSubview(container);
  // Widths are worked out once from the root's bounds: a root 390 wide gives a label and buttons
  // of 350, with 20 left on either side.
  auto welcome = std::make_shared<ui::Label>(ui::Rect{{20, 200}, {width - 40, 40}});
  welcome->setText(Localized::string("Initial_welcome"));
  container->addSubview(welcome);

  // The height is the second button's top plus its own height, 60 + 48 = 108, which leaves a gap
  // of 12 between the buttons.
  auto buttons = std::make_shared<ui::View>(ui::Rect{{0, 300}, {width, 108}});
  auto login = buttonTitled("Initial_signin", {{20, 0}, {width - 40, 48}});
  auto guest = buttonTitled("Initial_guest", {{20, 60}, {width - 40, 48}});
  buttons->addSubview(login);
  buttons->addSubview(guest);
  container->addSubview(buttons);

  const auto self = sharedAs<ViewController>();
  login->addTarget(self, &ViewController::authenticatorTapped, ui::ControlEvent::touchUpInside);
  guest->addTarget(self, &ViewController::guestUserLogin, ui::ControlEvent::touchUpInside);
  registerOutlet("containerView", container);
  registerOutlet("viewContainer", buttons);
  registerOutlet("loginButton", login);
  registerOutlet("guestButton", guest);
  // The members are weak and do not keep the views alive, so the getters can return null and their
  // callers check. Mind the similar names: containerView_ is the full-size container,
  // viewContainer_ the strip with the buttons.
  containerView_ = container;
  viewContainer_ = buttons;
  loginButton_ = login;
  guestButton_ = guest;
}

void ViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  // The flag is read only at this point, so setting it after the view has loaded changes nothing.
  if (const auto guest = guestButton()) guest->setHidden(hideButtons);
  if (const auto login = loginButton()) login->setHidden(hideButtons);
  showOnboarding();
}

void ViewController::showOnboarding() {
  const auto container = containerView();
  auto pager = UIStoryboardExtension::instantiate<PVOnboardingContainerViewController>(
      "PVOnboardingContainerViewController", *this);
  // Leaves before the child is added, so a missing pager or container costs only the onboarding
  // and the buttons still work.
  if (!container || !pager) return;
  // The containment order matters: the pager becomes a child before its view is inserted, and
  // didMove comes after.
  addChild(pager);
  pager->view()->setFrame(container->bounds());
  // Beneath the buttons, which stay in reach.
  container->insertSubview(pager->view(), 0);
  pager->didMove(sharedAs<ViewController>());
}

void ViewController::authenticatorTapped() { startSignIn(sharedAs<ViewController>()); }

void ViewController::startSignIn(const std::shared_ptr<ui::ViewController>& from) {
  const auto util = PVUtil::shared();
  // With a token the login screen opens at once. Without one, the rest only picks which of three
  // messages explains why.
  if (util->signInPushToken()) return UIViewControllerExtension::presentLoginScreen(from);
  platform::Console::log("device token is nil");
  const bool registered = ui::Application::shared().isRegisteredForRemoteNotifications();
  const auto top = UIApplicationExtension::topViewController(from);
  // With no controller to show a message on, the tap leaves only the console line.
  if (!top) return;
  // Pushes are on: what failed is keeping their token.
  if (util->holdsUnstoredDeviceToken()) return UIViewControllerExtension::showPushTokenNotStored(top);
  if (registered) {
    // A registration without a stored token: the user turned pushes off.
    UIViewControllerExtension::showPushNotificationsDisabled(top);
  } else {
    showPushNotificationsNeeded(top);
  }
}

void ViewController::guestUserLogin() {
  // Runs in a later turn of the main queue and captures nothing, so it neither needs this screen
  // nor keeps it alive while the root is replaced.
  platform::DispatchQueue::main()->async([] {
    const auto shell = UIStoryboardExtension::instantiate<PVGuestTabBarController>("PVGuestTabBarController");
    // The shell comes first, so failing to build it leaves the guest flag unset and the current
    // screen in place.
    if (!shell) return;
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(platform::PropertyValue(true), AppDelegate::kGuestUserKey);
    defaults.synchronize();
    PVUIUtil::setRootOfDelegateWindow(shell);
  });
}

}  // namespace keyvant
