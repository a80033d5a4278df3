/*
 * Runs both steps of a password change with one class, currentMode deciding which step an instance
 * is. The first step takes the typed text, pushes a second instance and hands it that text as
 * oldPassword. The second compares its own text with it, stores newPassword and sends both through
 * changePassword(). The request is bracketed by a change from changesUnderWay(), begun before
 * sending and ended first thing in the answer; a screen loaded meanwhile looks it up under the
 * same key.
 */
#include "app/PVChangePasswordViewController.h"

#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/PVCustomView.h"
#include "app/ChangesUnderWay.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVNextButtonView.h"
#include "app/PVUIUtil.h"
#include "app/StringExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kChangePasswordMargin = 20;
constexpr double kChangePasswordEyeSize = 25;
constexpr double kChangePasswordAccessoryHeight = 60;

}  // namespace

std::string PVChangePasswordViewController::title(PWDView mode) {
  return Localized::string(mode == PWDView::oldPassword ? "PVResetPassword_title_currentPassword"
                                                         : "PVResetPassword_title_newPassword");
}

// The account is tested before its policy is read, so neither a missing account nor a missing
// policy is dereferenced.
std::string PVChangePasswordViewController::desc() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  return user && user->passwordPolicy ? user->passwordPolicy->getPolicyDraft() : "";
}

void PVChangePasswordViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  // One margin is taken off on each side: a root 390 wide gives controls 350 wide.
  auto heading = std::make_shared<ui::Label>(ui::Rect{kChangePasswordMargin, 100, width - 2 * kChangePasswordMargin, 30});
  auto field = std::make_shared<ui::TextField>(ui::Rect{kChangePasswordMargin, 140, width - 2 * kChangePasswordMargin, 44});
  auto rules = std::make_shared<ui::Label>(ui::Rect{kChangePasswordMargin, 196, width - 2 * kChangePasswordMargin, 120});
  // Zero lifts the line limit, so that a policy of several lines can wrap inside the label.
  rules->setNumberOfLines(0);
  root->addSubview(heading);
  root->addSubview(field);
  root->addSubview(rules);
  registerOutlet("labelPasswordTitle", heading);
  registerOutlet("fieldPassword", field);
  field->setAccessibilityIdentifier("fieldPassword");
  registerOutlet("labelDescription", rules);
  // These members are weak because the root view holds the controls; users of them have to lock
  // and test first.
  labelPasswordTitle = heading;
  fieldPassword = field;
  labelDescription = rules;
}

void PVChangePasswordViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("PVSettings_changePassword"));
  const auto self = sharedAs<PVChangePasswordViewController>();
  // Read from currentMode once, as the view loads, so the mode must be set by then. It picks the
  // icon, the leading action, the return key and the button's title.
  const bool first = currentMode == PWDView::oldPassword;
  auto leading = ui::BarButtonItem::withImage(ui::Image::named(first ? "close_icon" : "back_icon"));
  if (first) {
    leading->setTarget(self, &PVChangePasswordViewController::closeButtonClicked);
  } else {
    leading->setTarget(self, &PVChangePasswordViewController::backButtonClicked);
  }
  navigationItem().setLeftBarButtonItem(leading);
  // A change of the password sent from a screen left is under way: this one shows it meanwhile.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::password(ChangesUnderWay::currentKuid()),
                                                          view());
  if (const auto label = labelPasswordTitle.lock()) label->setText(title(currentMode));
  if (const auto label = labelDescription.lock()) label->setText(desc());

  const auto field = fieldPassword.lock();
  if (!field) return;
  field->setText("");
  field->setTextContentType(ui::TextContentType::password);
  field->setSecureTextEntry(true);
  field->setReturnKeyType(first ? ui::ReturnKeyType::next : ui::ReturnKeyType::done);
  field->setDelegate(self);
  field->addTarget(self, &PVChangePasswordViewController::textFieldDidChange, ui::ControlEvent::editingChanged);
  // The eye starts unselected, which matches the secure entry set above; refresh() keeps the two
  // opposite from then on.
  auto eye = std::make_shared<ui::Button>(ui::Rect{field->bounds().width() - kChangePasswordEyeSize, 5,
                                                   kChangePasswordEyeSize, kChangePasswordEyeSize});
  eye->setAccessibilityIdentifier("buttonShowPassword");
  eye->setImage(ui::Image::named("hide_password"), ui::ControlState::normal);
  eye->setImage(ui::Image::named("show_password"), ui::ControlState::selected);
  eye->addTarget(self, &PVChangePasswordViewController::refresh, ui::ControlEvent::touchUpInside);
  field->setRightView(eye);
  field->setRightViewMode(ui::TextFieldViewMode::always);
  nextView = PVCustomView::make<PVNextButtonView>(
      ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), kChangePasswordAccessoryHeight});
  nextView->delegate = self;
  if (const auto button = nextView->buttonNext()) {
    button->setTitle(Localized::string(first ? "Common_next" : "Common_done"));
  }
  // The field was emptied above, so the button starts disabled and waits for textFieldDidChange()
  // to see some text.
  nextView->setEnabled(false);
  field->setInputAccessoryView(nextView);
}

void PVChangePasswordViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (const auto field = fieldPassword.lock()) field->becomeFirstResponder();
}

// The selected state flips first, then secure entry is set to its opposite. From a hidden
// password, isSelected goes from false to true and secure entry becomes false.
void PVChangePasswordViewController::refresh(ui::Control& sender) {
  sender.setSelected(!sender.isSelected());
  if (const auto field = fieldPassword.lock()) field->setSecureTextEntry(!sender.isSelected());
}

// A missing field counts as empty and disables the button.
void PVChangePasswordViewController::textFieldDidChange() {
  const auto field = fieldPassword.lock();
  if (nextView) nextView->setEnabled(field && !field->text().empty());
}

void PVChangePasswordViewController::nextButtonClicked() { changeMode(); }

void PVChangePasswordViewController::closeButtonClicked() { dismiss(true); }

void PVChangePasswordViewController::backButtonClicked() {
  if (const auto stack = navigationController()) stack->popViewController(true);
}

bool PVChangePasswordViewController::holdsUnsentInput() const {
  const auto field = fieldPassword.lock();
  return field && field->holdsTypedText();
}

// The text is taken as typed, without trimming, so a single space counts as input. A missing field
// reads as empty and ends in the alert of the current step.
void PVChangePasswordViewController::changeMode() {
  const auto field = fieldPassword.lock();
  const std::string typed = field ? field->text() : "";
  const auto self = sharedAs<ui::ViewController>();
  if (currentMode == PWDView::oldPassword) {
    if (typed.empty()) return UIViewControllerExtension::showAlert(self, "", "Please enter your password", {}, {});
    // The second step needs both the stack and the storyboard; without either, the screen stays as
    // it is.
    const auto stack = navigationController();
    const auto board = storyboard();
    if (!stack || !board) return;
    const auto second = std::dynamic_pointer_cast<PVChangePasswordViewController>(
        board->instantiateViewController("PVChangePasswordViewController"));
    if (!second) return;
    // Both are set before the push: viewDidLoad() arranges the new screen by currentMode, and its
    // own changeMode() compares against oldPassword.
    second->currentMode = PWDView::newPassword;
    second->oldPassword = typed;
    stack->pushViewController(second, true);
    return;
  }
  if (typed.empty()) {
    return UIViewControllerExtension::showAlert(self, "", Localized::string("PVResetPassword_error_newPasswordEmpty"),
                                                {}, {});
  }
  // An oldPassword that was not set compares unequal to any text, so that case passes here and is
  // stopped in changePassword().
  if (typed == oldPassword) {
    const auto message = Localized::string("PVResetPassword_error_samePassword");
    platform::Console::log(message);
    return UIViewControllerExtension::showAlert(self, Localized::string("PVResetPassword_error_samePassword_title"),
                                                message, {}, {});
  }
  newPassword = typed;
  changePassword();
}

// Puts the keyboard away, then sends only if both passwords are present and begin() has returned a
// change.
void PVChangePasswordViewController::changePassword() {
  if (const auto field = fieldPassword.lock()) field->resignFirstResponder();
  if (!oldPassword || !newPassword) return;
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::password(ChangesUnderWay::currentKuid()),
                                                            view());
  if (!change) return;
  // The callback holds the screen and the change by shared pointer, so both last until the answer
  // even if the screen is popped meanwhile.
  PVMFAPrefAPIHandler::shared()->resetPasswordForCurrentUser(
      *change, *oldPassword, *newPassword, false, false,
      [self = sharedAs<PVChangePasswordViewController>(), change](std::optional<platform::Error> error,
                                                                  const std::string& kuid) {
        // Ended ahead of the account check, so that an answer for an account no longer current
        // still closes its change.
        change->end();
        // Another account's screens show now: they say nothing of this one's password.
        if (!PVUserHandler::isCurrentKUID(kuid)) return;
        if (!error) {
          KAnalytics::trackEvent(KAEventType::CHANGE_PASSWORD_PAGE_CP_SUCCESS);
          UIViewControllerExtension::showToast(self, Localized::string("PVResetPassword_success"), true);
          UIViewControllerExtension::closeScreen(self, true);
          return;
        }
        platform::Console::log("Password change: " + error->description());
        const auto description = error->localizedDescription();
        UIViewControllerExtension::showFailure(self, *error);
        KAnalytics::trackEvent(KAEventType::CHANGE_PASSWORD_PAGE_CP_FAILURE);
        // Spaces and case are dropped before comparing, so "Invalid Password" becomes
        // "invalidpassword" and matches. The pop then uncovers the step for the current password;
        // other errors leave this step on screen.
        if (UnicodeText::lowercased(StringExtension::removingSpaces(description)) == "invalidpassword") {
          if (const auto stack = self->navigationController()) stack->popViewController(true);
        }
      });
}

}  // namespace keyvant
