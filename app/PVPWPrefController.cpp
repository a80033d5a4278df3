/*
 * Builds the prompt in code, notes which choice was tapped, runs the biometric check and hands
 * both answers to the set-up screen. Either choice sets isPasswordLess and then starts the check;
 * a pass opens the set-up screen directly, while a cancel or missing enrolment first asks whether
 * to go on without biometrics. The answers travel in the two flags, which prepare copies when the
 * segue runs. Callbacks hold the controller weakly, so an answer that arrives after it is gone is
 * dropped. Skipping bypasses all of this and goes to the tab bar.
 */
#include "app/PVPWPrefController.h"

#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVUIUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StoryboardSegue.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

using Prompt = PVPWPrefController;
using platform::auth::AuthenticationErrorCode;
constexpr const char* kSetupSegue = "PVEditMFAViewController";
constexpr double kPromptMargin = 20;
constexpr double kPromptLineHeight = 44;
// A share of the button's height, so a button 44 high gets a corner radius of 6.6.
constexpr double kCornerRatio = 0.15;

std::shared_ptr<ui::Label> addLabel(ui::View& root, int line) {
  auto label = std::make_shared<ui::Label>(
      ui::Rect{kPromptMargin, kPromptLineHeight * (line + 2), root.bounds().width() - 2 * kPromptMargin, kPromptLineHeight});
  root.addSubview(label);
  return label;
}

std::shared_ptr<ui::Button> addButton(ui::View& root, int line, const char* title) {
  auto button = std::make_shared<ui::Button>(
      ui::Rect{kPromptMargin, kPromptLineHeight * (line + 2), root.bounds().width() - 2 * kPromptMargin, kPromptLineHeight});
  button->setTitle(title);
  root.addSubview(button);
  return button;
}

}  // namespace

void PVPWPrefController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto self = sharedAs<Prompt>();
  auto hello = addLabel(*root, 0);
  auto title = addLabel(*root, 1);
  auto heading = addLabel(*root, 3);
  auto note = addLabel(*root, 4);
  auto passwordless = addButton(*root, 6, "Go passwordless");
  passwordless->addTarget(self, &Prompt::passwordLess, ui::ControlEvent::touchUpInside);
  auto password = addButton(*root, 7, "Keep using password");
  password->addTarget(self, &Prompt::keepPassword, ui::ControlEvent::touchUpInside);

  // The panel that explains the owner check; nothing shows it at present.
  auto alertBackground = std::make_shared<ui::View>(root->bounds());
  auto alert = std::make_shared<ui::View>(ui::Rect{kPromptMargin, 200, root->bounds().width() - 2 * kPromptMargin, 240});
  auto alertTitle = addLabel(*alert, 0);
  auto alertSubs = addLabel(*alert, 1);
  auto alertSubtitle = addLabel(*alert, 2);
  auto ok = addButton(*alert, 3, "OK");
  ok->addTarget(self, &Prompt::dismissAlert, ui::ControlEvent::touchUpInside);
  alertBackground->addSubview(alert);
  // Added last and as large as the root, this panel lies over the whole prompt until viewDidLoad
  // hides it.
  root->addSubview(alertBackground);

  auto close = ui::BarButtonItem::withTitle(Localized::string("Common_close"));
  close->setTarget(self, &Prompt::dismissPrompt);
  auto skip = ui::BarButtonItem::withTitle(Localized::string("PV_secondary_skip"));
  skip->setTarget(self, &Prompt::skipAction);
  // Both buttons are installed here, and viewDidLoad removes the one that does not apply.
  navigationItem().setLeftBarButtonItem(close);
  navigationItem().setRightBarButtonItem(skip);

  // Typed as plain views so that labels and buttons fit in one table. A new outlet needs an entry
  // here and also an assignment to its typed member below.
  const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {{"labelHello", hello},
                                                                       {"labelTitle", title},
                                                                       {"titleStateOfArtMFA", heading},
                                                                       {"labelNote", note},
                                                                       {"withoutPassword", passwordless},
                                                                       {"withPassword", password},
                                                                       {"viewAlertBG", alertBackground},
                                                                       {"viewAlert", alert},
                                                                       {"labelAuthAlertTitle", alertTitle},
                                                                       {"labelAlertSubs", alertSubs},
                                                                       {"labelAlertSubtitle", alertSubtitle},
                                                                       {"buttonOK", ok}};
  for (const auto& [name, outlet] : outlets) registerOutlet(name, outlet);
  labelHello = hello;
  labelTitle = title;
  titleStateOfArtMFA = heading;
  labelNote = note;
  withoutPassword = passwordless;
  withPassword = password;
  viewAlertBG = alertBackground;
  viewAlert = alert;
  labelAuthAlertTitle = alertTitle;
  labelAlertSubs = alertSubs;
  labelAlertSubtitle = alertSubtitle;
  buttonOK = ok;
  // The bar buttons are weak members too, so the one viewDidLoad takes off the bar may no longer
  // lock afterwards.
  buttonClose = close;
  buttonSkip = skip;
}

void PVPWPrefController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitles();
  if (const auto panel = viewAlertBG.lock()) panel->setHidden(true);
  // The corner radius below is computed from the button's bounds, so pending layout has to be
  // applied first.
  view()->layoutIfNeeded();
  if (const auto button = withoutPassword.lock()) {
    button->layer().cornerRadius = button->bounds().height() * kCornerRatio;
  }
  // Read once, when the view loads, so the opener must set it before then. True leaves only the
  // close button on the left, false only the skip button on the right.
  if (hideSkipOption) {
    navigationItem().setRightBarButtonItem(nullptr);
  } else {
    navigationItem().setLeftBarButtonItem(nullptr);
  }
}

void PVPWPrefController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  navigationItem().setLargeTitleDisplayMode(ui::LargeTitleDisplayMode::never);
}

void PVPWPrefController::setTitles() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // Without a user or a profile the name is empty, and the greeting is followed directly by the
  // comma.
  const auto name = current && current->profile ? current->profile->fullName() : std::string();
  if (const auto label = labelHello.lock()) label->setText(Localized::string("Common_hello") + name + ",");
  if (const auto label = labelTitle.lock()) label->setText(Localized::string("PV_pwpref_subtitle"));
  if (const auto label = titleStateOfArtMFA.lock()) {
    label->setText(UnicodeText::uppercased(Localized::string("PV_pwpref_noteTitle")));
  }
  if (const auto label = labelNote.lock()) {
    // The name of the device's biometry is appended to the translated text, so each translation
    // has to be worded to end with it.
    label->setText(Localized::string("PV_pwpref_noteDescription") + UIDeviceExtension::bioType());
  }
}

void PVPWPrefController::passwordLess() {
  KAnalytics::trackEvent(KAEventType::PASSWORDLESS_PREFERENCE_GO_PASSWORDLESS_CLICKED);
  // Set before the check starts, because the check may lead straight to the segue that passes this
  // flag on.
  isPasswordLess = true;
  showBiometricConfirmation();
}

void PVPWPrefController::keepPassword() {
  KAnalytics::trackEvent(KAEventType::PASSWORDLESS_PREFERENCE_KEEP_USING_PASSWORD_CLICKED);
  // Must be cleared explicitly: the flag starts as true and may also be left over from an earlier
  // tap on the other button.
  isPasswordLess = false;
  showBiometricConfirmation();
}

// Turns the result of the check into one of three outcomes: open the set-up screen, offer to go on
// without biometrics, or stay on the prompt with a message. An absent error means that the check
// passed.
void PVPWPrefController::showBiometricConfirmation() {
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<Prompt>(), [weak = std::weak_ptr(sharedAs<Prompt>())](std::optional<platform::Error> error) {
        const auto prompt = weak.lock();
        if (!prompt) return;
        if (!error) {
          prompt->isBiometric = true;
          return prompt->openSetupLater();
        }
        const auto biometry = UIDeviceExtension::bioType();
        switch (error->code) {
          case static_cast<int>(AuthenticationErrorCode::userCancel):
            // Clears a pass from an earlier attempt, so that proceeding from here does not ask for
            // biometrics in later approvals.
            prompt->isBiometric = false;
            return prompt->offerToProceed("You have cancelled " + biometry);
          case static_cast<int>(AuthenticationErrorCode::biometryNotEnrolled):
            return prompt->offerToProceed("No identities are enrolled");
          // Any other failure only shows a message. The prompt stays open, and tapping either
          // choice runs the check again.
          default:
            return UIViewControllerExtension::showToast(prompt, "Verification failed. Please try again.", false);
        }
      });
}

// Only "PROCEED" has an action. Cancelling leaves the prompt as it was, with the choice still in
// isPasswordLess, and either button can be tapped again.
void PVPWPrefController::offerToProceed(const std::string& title) {
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<Prompt>(), title, "Do you want to proceed without " + UIDeviceExtension::bioType() + "?", nullptr,
      "PROCEED", Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<Prompt>())] {
        if (const auto prompt = weak.lock()) prompt->openSetupLater();
      },
      nullptr);
}

void PVPWPrefController::openSetupLater() {
  // Queued rather than called directly, so the segue starts on the main queue and not inside the
  // callback that asked for it. If the prompt is gone by the time the block runs, nothing opens.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<Prompt>())] {
    if (const auto prompt = weak.lock()) prompt->performSegue(kSetupSegue);
  });
}

// Copies the flags at the moment of the segue, so both must be settled before openSetupLater is
// called. A segue to any other kind of screen passes through untouched.
void PVPWPrefController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto setup = std::dynamic_pointer_cast<PVEditMFAViewController>(segue.destination());
  if (!setup) return;
  setup->isPasswordLessSignIn = isPasswordLess;
  setup->isBiometricSignIn = isBiometric;
  setup->editMode = false;
}

// Closing records nothing, neither an event nor a mark on the user, unlike skipAction.
void PVPWPrefController::dismissPrompt() { dismiss(true); }

void PVPWPrefController::skipAction() {
  KAnalytics::trackEvent(KAEventType::PASSWORDLESS_PREFERENCE_SKIP_PASSWORDLESS_CLICKED);
  // The mark is set and saved before the screen changes. With no current user nothing is stored,
  // but the tab bar still opens.
  if (const auto current = PVUserHandler::shared()->getCurrentUser()) {
    current->skippedBasicPromotion = true;
    current->save();
  }
  PVUIUtil::flipToTabbarController();
}

void PVPWPrefController::dismissAlert() {
  if (const auto alert = viewAlert.lock()) alert->setHidden(true);
  // Continues with the choice already in isPasswordLess, which is true if neither button has been
  // tapped.
  showBiometricConfirmation();
}

}  // namespace keyvant
