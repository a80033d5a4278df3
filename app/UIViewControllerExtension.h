#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::ui {
class AlertAction;
class Image;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

class PVBottomSheetDelegate;

// The app's additions to screens: its messages and option sheets. Main queue only.
class UIViewControllerExtension {
 public:
  using Action = std::function<void()>;
  using AlertHandler = std::function<void(platform::ui::AlertAction&)>;

  // A one-line toast near the bottom of the key window, green for success and red for an error.
  // It rises into place, stays, and from 2.5 s after the call fades out and goes away; each call
  // is independent of any other. A message the line cannot show whole shows in an alert with OK
  // instead, over the screen on top once no screen is on its way in or out.
  static void showToast(const std::shared_ptr<platform::ui::ViewController>& controller,
                        const std::string& message, bool isSuccess);
  // A request's failure as an error toast. A refused authorisation shows none: the session-expired
  // pop-up is the one message the person reads of it.
  static void showFailure(const std::shared_ptr<platform::ui::ViewController>& controller,
                          const platform::Error& error);
  // The words a screen shows for why a request failed; empty for a refused authorisation.
  static std::string failureReason(const platform::Error& error);
  // The app's pop-up over `controller`, without animation: the message, an OK button (or the
  // given primary title) and an optional second button. A button closes the pop-up, then runs
  // its action. A pop-up that `keepsPlace` asks what the person must answer before the app goes
  // elsewhere (ViewController::keepsPlace).
  static void showPopUpAlert(const std::shared_ptr<platform::ui::ViewController>& controller,
                             const std::optional<std::string>& title, const std::string& message,
                             const std::shared_ptr<const platform::ui::Image>& image,
                             const std::optional<std::string>& primaryActionTitle,
                             const std::optional<std::string>& secondaryButtonTitle, Action primaryAction,
                             Action secondaryAction, bool keepsPlace = false);
  // The platform's alert with the title capitalised, an OK action and, only when `cancelAction`
  // is given, a Cancel action.
  static void showAlert(const std::shared_ptr<platform::ui::ViewController>& controller,
                        const std::optional<std::string>& title, const std::string& message,
                        AlertHandler doneAction, AlertHandler cancelAction);
  // Closes `controller`'s screen: dismisses it alone (ViewController::dismissItself), or pops it
  // off a navigation stack nothing presented, so that a close button never does nothing; the root
  // of an unpresented stack stays. What was presented over it since (a request's card, a message)
  // stays on screen, over the screen beneath. `completion` runs once the screen has gone.
  static void closeScreen(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
                          Action completion = {});
  // Opens the app's page in the device's settings when the device can.
  static void openAppSettings(const std::shared_ptr<platform::ui::ViewController>& controller);
  // The option sheet of `controller`'s storyboard over the whole screen, without animation; the
  // delegate hears the tapped row and closes the sheet. `images` names one icon per option,
  // `tintColor` is a hexadecimal colour behind each icon.
  static void showBottomSheet(const std::shared_ptr<platform::ui::ViewController>& controller,
                              const std::string& title,
                              const std::shared_ptr<PVBottomSheetDelegate>& delegate,
                              const std::vector<std::string>& optionStrings,
                              const std::optional<std::vector<std::string>>& images, std::any userInfo,
                              std::optional<int> selectedIndex, const std::optional<std::string>& tintColor);
  // The pop-up that asks the user to turn pushes back on, with a button to the app's settings.
  static void showPushNotificationsDisabled(const std::shared_ptr<platform::ui::ViewController>& controller);
  // The title and message that say a sign-in cannot start because the phone could not store its
  // push token (PVUtil::holdsUnstoredDeviceToken).
  static std::string pushTokenNotStoredTitle();
  static std::string pushTokenNotStoredMessage();
  // The pop-up that says so, with OK.
  static void showPushTokenNotStored(const std::shared_ptr<platform::ui::ViewController>& controller);
  // The one way into a sign-in: asks for notification permission, then presents the browser
  // sign-in screen full screen from `controller`; refused permission gets a pop-up instead.
  static void presentLoginScreen(const std::shared_ptr<platform::ui::ViewController>& controller);
};

}  // namespace keyvant
