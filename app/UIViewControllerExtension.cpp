/*
 * Lets a screen speak to the user and move on: toasts, alerts, pop-ups, bottom sheets, closing,
 * the system settings and sign-in. Failures go through showToast, which hands a message too long
 * for its single line to showAlert instead. The notices about push notifications are both built on
 * showPopUpAlert. Work that has to wait is put on the main queue; the sign-in and settings steps
 * hold their screen weakly meanwhile, while a waiting toast holds it strongly.
 */
#include "app/UIViewControllerExtension.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AccountsServerReply.h"
#include "app/AppAssets.h"
#include "app/PVBottomSheetController.h"
#include "app/PVPopUpAlertController.h"
#include "app/UIApplicationExtension.h"
#include "app/UIColorExtension.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kToastHeight = 44;
constexpr double kPadToastWidth = 440;
// Taken off the width once for both sides: the toast is centred, so a bar 375 wide gives a toast
// of 335 with 20 left on either side.
constexpr double kToastSideMargin = 40;
constexpr double kToastCornerRadius = 7;
// The toast rests this far above the bottom of the screen, and waits this far below it.
constexpr double kToastRestingOffset = 18 + 54;
constexpr double kToastHiddenOffset = 10;
// Counted from the start of the rise, not from its end, so the time at rest is shorter than this.
constexpr auto kToastStay = std::chrono::milliseconds(2500);
constexpr const char* kLoginScene = "PVLoginSafariViewController_N";

// A fixed width on a pad. Elsewhere the navigation bar sets it when there is one, otherwise the
// screen's own view does.
double toastWidth(ui::ViewController& controller) {
  if (ui::Application::shared().device().idiom == ui::UserInterfaceIdiom::pad) return kPadToastWidth;
  if (const auto navigation = controller.navigationController()) {
    return navigation->navigationBar()->frame().width() - kToastSideMargin;
  }
  return controller.view()->frame().width() - kToastSideMargin;
}

void moveVertically(ui::View& view, double y) { view.setCenter({view.center().x, y}); }

// Whether the toast's one line shows `message` whole.
bool fitsToast(const std::string& message, const ui::Font& font, double width) {
  // A line break rules the toast out at once, since its label has one line. A message exactly as
  // wide as the toast still fits.
  return message.find('\n') == std::string::npos && font.widthOf(message) <= width;
}

// `message` in an alert over the screen on top of the key window. Queued, and then held while that
// screen is on its way in or out, so that a screen closing as it speaks does not take the alert along.
void showWholeMessage(const std::string& message) {
  platform::DispatchQueue::main()->async([message] {
    const auto window = ui::Application::shared().keyWindow();
    // Looked up when the queued block runs, not when the message was raised, so the alert goes
    // over whatever is on top by then. Without a window or a root screen the message is dropped.
    const auto top = window ? UIApplicationExtension::topViewController(window->rootViewController()) : nullptr;
    if (!top) return;
    if (const auto& moving = top->transitionCoordinator()) {
      // Nothing is animated here; only the completion is of use. It starts over from the queue and
      // searches for the top screen again, because the one found now may have gone. The flag is
      // ignored, so a cancelled transition leads to a new try as well.
      moving->animateAlongsideTransition({}, [message](bool) { showWholeMessage(message); });
      return;
    }
    // Without a cancel handler the alert has the OK button alone.
    UIViewControllerExtension::showAlert(top, std::nullopt, message, nullptr, nullptr);
  });
}

// The toast in `window`, or detached without one, at the bottom of `controller`'s screen.
void raiseToast(ui::Window* window, ui::ViewController& controller, const std::string& message,
                bool isSuccess) {
  const double width = toastWidth(controller);
  const auto font = AppAssets::font("NunitoSans-SemiBold", 14);
  // The toast would cut it: a person reads it in an alert instead.
  if (!fitsToast(message, font, width)) return showWholeMessage(message);
  const auto container = std::make_shared<ui::View>(ui::Rect{0, 0, width, kToastHeight});
  const auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width, kToastHeight});
  label->setTextAlignment(ui::TextAlignment::center);
  ui::TextAttributes attributes;
  attributes.font = font;
  label->setAttributedText(ui::AttributedString(message, attributes));
  label->setNumberOfLines(1);
  label->setFont(font);
  container->setBackgroundColor(UIColorExtension::fromHexString(isSuccess ? "61C9A8" : "FF6666"));

  const auto screenView = controller.view();
  // Read once and captured by both animations, so the toast leaves by the way it came. With a
  // bottom of 812 its centre starts at 822, rests at 740 and returns to 822.
  const double bottom = screenView->frame().maxY();
  // Gives the horizontal centre; the vertical one is replaced two steps further on.
  container->setCenter(screenView->center());
  container->addSubview(label);
  moveVertically(*container, bottom + kToastHiddenOffset);
  container->layer().cornerRadius = kToastCornerRadius;
  UIViewExtension::setClipsToBounds(*container, true);
  UIViewExtension::setClipsToBounds(*label, true);
  // The position alone does not hide the toast: 44 high and centred 10 below the bottom, it still
  // reaches 12 into the screen.
  container->setAlpha(0);
  // Added only after its starting place and transparency are set, so it does not flash up before
  // the rise.
  if (window) window->addSubview(container);
  label->setText(message);
  label->setTextColor(ui::Color::white());

  ui::View::animateWithSpring(1.0, 0, 1.0, 10, ui::AnimationOptions::none, [container, bottom] {
    moveVertically(*container, bottom - kToastRestingOffset);
    container->setAlpha(1);
  });
  // The toolkit applies animated changes at once, so the fade-out's delay is waited out on the
  // main queue's clock before it starts.
  platform::DispatchQueue::main()->asyncAfter(kToastStay, [container, bottom] {
    // The blocks hold the container by shared pointer, which keeps it alive through the wait even
    // when no window owns it. It is removed in the completion, because removing it sooner would
    // cut the fade short.
    ui::View::animateWithSpring(
        0.5, 0, 1.0, 10, ui::AnimationOptions::none,
        [container, bottom] {
          container->setAlpha(0);
          moveVertically(*container, bottom + kToastHiddenOffset);
        },
        [container](bool) { container->removeFromSuperview(); });
  });
}

}  // namespace

void UIViewControllerExtension::showToast(const std::shared_ptr<ui::ViewController>& controller,
                                          const std::string& message, bool isSuccess) {
  if (!controller) return;
  // Without a key window the toast stays detached and is never seen; it still runs its course.
  const auto window = ui::Application::shared().keyWindow();
  if (!window) return raiseToast(nullptr, *controller, message, isSuccess);
  // The block owns copies of the screen, the message and the flag, so they are still there
  // whenever the window runs it.
  window->showWhenFree([controller, message, isSuccess](ui::Window& shownIn) {
    raiseToast(&shownIn, *controller, message, isSuccess);
  });
}

void UIViewControllerExtension::showFailure(const std::shared_ptr<ui::ViewController>& controller,
                                            const platform::Error& error) {
  // A refused authorisation gets no toast from here; every other error is shown in the failure
  // colour.
  if (AccountsServerReply::isRefusedAuthorisation(error)) return;
  showToast(controller, error.localizedDescription(), false);
}

// Empty for the same refusals that showFailure passes over, so a caller that shows the text itself
// can leave them out too.
std::string UIViewControllerExtension::failureReason(const platform::Error& error) {
  return AccountsServerReply::isRefusedAuthorisation(error) ? std::string() : error.localizedDescription();
}

void UIViewControllerExtension::showPopUpAlert(const std::shared_ptr<ui::ViewController>& controller,
                                               const std::optional<std::string>& title,
                                               const std::string& message,
                                               const std::shared_ptr<const ui::Image>& image,
                                               const std::optional<std::string>& primaryActionTitle,
                                               const std::optional<std::string>& secondaryButtonTitle,
                                               Action primaryAction, Action secondaryAction, bool keepsPlace) {
  if (!controller) return;
  const auto popUp = std::make_shared<PVPopUpAlertController>();
  popUp->setKeepsPlace(keepsPlace);
  popUp->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  // An absent title becomes the localised OK, so the primary button always has a text. The
  // secondary title is passed on as it is, absent or not.
  popUp->primaryActionTitle = primaryActionTitle.value_or(Localized::string("Common_ok"));
  popUp->secondaryActionTitle = secondaryButtonTitle;
  popUp->image = image;
  popUp->titleString = title;
  popUp->subTitleString = message;
  popUp->primaryActionBlock = std::move(primaryAction);
  popUp->secondaryActionBlock = std::move(secondaryAction);
  // Presented last, once every field is filled, and without the toolkit's own animation.
  controller->present(popUp, false);
}

void UIViewControllerExtension::showAlert(const std::shared_ptr<ui::ViewController>& controller,
                                          const std::optional<std::string>& title, const std::string& message,
                                          AlertHandler doneAction, AlertHandler cancelAction) {
  if (!controller) return;
  // The title is capitalised, the message is not. An absent title stays absent and does not turn
  // into an empty one.
  const auto alert =
      ui::AlertController::make(title ? std::optional(UnicodeText::capitalized(*title)) : std::nullopt,
                                message, ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make(Localized::string("Common_ok"), ui::AlertActionStyle::standard,
                                         std::move(doneAction)));
  // The handler also decides whether there is a Cancel button at all. The OK button is added even
  // when `doneAction` is empty.
  if (cancelAction) {
    alert->addAction(ui::AlertAction::make(Localized::string("Common_cancel"), ui::AlertActionStyle::cancel,
                                           std::move(cancelAction)));
  }
  controller->present(alert, true);
}

// Closes a screen by the way it was opened: a presented one is dismissed, a pushed one is popped.
// `controller` must not be null, as it is used without a check.
void UIViewControllerExtension::closeScreen(const std::shared_ptr<ui::ViewController>& controller, bool animated,
                                            Action completion) {
  // The completion is handed to the dismissal, and returning here keeps it from running a second
  // time below.
  if (controller->presentingViewController())
    return controller->dismissItself(animated, std::move(completion));
  const auto stack = controller->navigationController();
  // Pops only when this screen is on top, so that no other screen is taken off in its place, and
  // only when another remains beneath it.
  if (stack && stack->topViewController() == controller && stack->children().size() > 1) {
    stack->popViewController(animated);
  }
  // Runs straight after the pop is requested, without waiting for its animation, and also when
  // there was nothing to pop.
  if (completion) completion();
}

// The screen is not used, so a null one, as from a weak pointer whose screen has gone, still opens
// the settings.
void UIViewControllerExtension::openAppSettings(const std::shared_ptr<ui::ViewController>&) {
  const auto settings = platform::URL::make(ui::Application::kOpenSettingsURLString);
  if (!settings) return;
  auto& application = ui::Application::shared();
  if (application.canOpenURL(*settings)) application.open(*settings, nlohmann::json::object());
}

void UIViewControllerExtension::showBottomSheet(const std::shared_ptr<ui::ViewController>& controller,
                                                const std::string& title,
                                                const std::shared_ptr<PVBottomSheetDelegate>& delegate,
                                                const std::vector<std::string>& optionStrings,
                                                const std::optional<std::vector<std::string>>& images,
                                                std::any userInfo, std::optional<int> selectedIndex,
                                                const std::optional<std::string>& tintColor) {
  // A null controller yields no storyboard and so no sheet. That is why the later check of `sheet`
  // also covers the use of `controller` when presenting.
  const auto storyboard = controller ? controller->storyboard() : std::nullopt;
  const auto sheet =
      storyboard ? storyboard->instantiate<PVBottomSheetController>(PVBottomSheetController::kSceneIdentifier)
                 : nullptr;
  // Nothing is shown, and the delegate is not told, when the storyboard or the scene cannot be
  // had.
  if (!sheet) return;
  sheet->optionsTitle = title;
  sheet->arrayImages = images;
  sheet->options = optionStrings;
  sheet->delegate = delegate;
  sheet->userInfo = std::move(userInfo);
  sheet->selectedIndex = selectedIndex;
  sheet->imageTintColor = tintColor;
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  controller->present(sheet, false);
}

void UIViewControllerExtension::showPushNotificationsDisabled(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  showPopUpAlert(controller, std::string("Push Notifications Disabled"),
                 "Please enable push notifications from Settings app",
                 platform::ui::Image::named("push_notifications_setup"),
                 Localized::string("PV_MFA_verify_alert_settings"), Localized::string("Common_cancel"),
                 [weak = std::weak_ptr(controller)] {
                   // The weak pointer keeps the pop-up's stored action from holding the screen
                   // that shows it. Opening the settings is queued, so it does not run inside the
                   // button's own handler.
                   platform::DispatchQueue::main()->async([weak] { openAppSettings(weak.lock()); });
                 },
                 nullptr);
}

std::string UIViewControllerExtension::pushTokenNotStoredTitle() {
  return Localized::string("PV_pushToken_notStored_title");
}

std::string UIViewControllerExtension::pushTokenNotStoredMessage() {
  return Localized::string("PV_pushToken_notStored");
}

// Takes its words from the two methods above, so whoever shows them elsewhere stays in step with
// this pop-up. It has one button, which does nothing further.
void UIViewControllerExtension::showPushTokenNotStored(const std::shared_ptr<platform::ui::ViewController>& controller) {
  showPopUpAlert(controller, pushTokenNotStoredTitle(), pushTokenNotStoredMessage(), nullptr,
                 Localized::string("Common_ok"), std::nullopt, nullptr, nullptr);
}

// Asks for permission to notify first and shows the sign-in screen only if it is granted; a
// refusal leads to the pop-up that offers the settings. The error that may come with the answer is
// ignored, as only `granted` decides.
void UIViewControllerExtension::presentLoginScreen(const std::shared_ptr<ui::ViewController>& controller) {
  // Checked before the request, so that nobody is asked for permission on behalf of no screen.
  if (!controller) return;
  platform::notifications::AuthorizationOptions options;
  options.badge = true;
  options.sound = true;
  options.alert = true;
  // Sign-in approvals arrive as pushes: without permission there is no point in signing in.
  platform::notifications::UserNotificationCenter::current().requestAuthorization(
      options,
      [weak = std::weak_ptr<ui::ViewController>(controller)](bool granted, std::optional<platform::Error>) {
        // The answer may arrive on a background thread, while screens may be touched only on the
        // main one.
        platform::DispatchQueue::main()->async([weak, granted] {
          // The person may take any time to answer, so the screen is held weakly until now; if it
          // has gone, nothing is shown.
          const auto presenter = weak.lock();
          if (!presenter) return;
          if (!granted) return showPushNotificationsDisabled(presenter);
          // Screens embedded by their container come without a storyboard of their own; every
          // storyboard of the app has the sign-in scene.
          const auto storyboard =
              presenter->storyboard() ? presenter->storyboard() : UIStoryboardExtension::currentStoryboard();
          // Null without a storyboard, in which case the sign-in ends quietly at the next check.
          const auto login = storyboard ? storyboard->instantiateViewController(kLoginScene) : nullptr;
          if (!login) return;
          // The style has to be set before presenting to take effect.
          login->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
          presenter->present(login, true);
        });
      });
}

}  // namespace keyvant
