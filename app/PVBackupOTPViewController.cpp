/*
 * Collects a texted code one digit per field and has the server check it with the digest and
 * encrypted number handed over by the phone screen. loadView builds the views and setLabels wires
 * them; then typing moves the focus on through moveFocus and didPressBackspace moves it back. save
 * and resendOTP each open a change under the account's recovery-number key before sending and end
 * it on the reply, which touches the screen only while that still exists and its account is
 * current.
 */
#include "app/PVBackupOTPViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBackupPhoneViewController.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVOTPField.h"
#include "app/PVUIUtil.h"
#include "app/UINavigationControllerExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCodeMargin = 20;
constexpr double kCodeLineHeight = 44;
constexpr double kCodeFieldWidth = 40;
constexpr double kCodeToolbarHeight = 50;
// The screen is pushed on a stack whose bar lies over everything above this line.
constexpr double kCodeContentTop = ui::NavigationBar::kHeight + kCodeMargin;

}  // namespace

// Points at the members themselves, so loadView can fill the outlets through the result. The order
// matters: moveFocus takes the next entry as the next field.
std::array<std::weak_ptr<PVOTPField>*, PVBackupOTPViewController::kDigits> PVBackupOTPViewController::outlets() {
  return {&field1, &field2, &field3, &field4, &field5, &field6, &field7};
}

// Rows are 44 high and counted from 0; row 3 is kept for the digit fields. The outlets are weak,
// so the view tree keeps the views alive.
void PVBackupOTPViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width() - 2 * kCodeMargin;
  const auto line = [&](int index) { return ui::Rect{kCodeMargin, kCodeContentTop + index * kCodeLineHeight, width, kCodeLineHeight}; };
  auto heading = std::make_shared<ui::Label>(line(0));
  auto title = std::make_shared<ui::Label>(line(1));
  auto subtitle = std::make_shared<ui::Label>(line(2));
  auto submit = std::make_shared<ui::Button>(line(4));
  auto resend = std::make_shared<ui::Button>(line(5));
  submit->addTarget(sharedAs<PVBackupOTPViewController>(), &PVBackupOTPViewController::save,
                    ui::ControlEvent::touchUpInside);
  resend->addTarget(sharedAs<PVBackupOTPViewController>(), &PVBackupOTPViewController::resendOTP,
                    ui::ControlEvent::touchUpInside);
  for (const auto& subview : std::initializer_list<std::shared_ptr<ui::View>>{heading, title, subtitle, submit, resend}) {
    root->addSubview(subview);
  }
  const auto digitOutlets = outlets();
  for (std::size_t index = 0; index < kDigits; ++index) {
    // Each field starts 48 after the one before, its width of 40 and a gap of 8: index 0 at 20,
    // index 6 at 20 + 6 * 48 = 308, ending at 348.
    auto field = std::make_shared<PVOTPField>(ui::Rect{kCodeMargin + static_cast<double>(index) * (kCodeFieldWidth + 8),
                                                       kCodeContentTop + 3 * kCodeLineHeight, kCodeFieldWidth, kCodeLineHeight});
    const auto name = "field" + std::to_string(index + 1);
    field->setAccessibilityIdentifier(name);
    root->addSubview(field);
    registerOutlet(name, field);
    *digitOutlets[index] = field;
  }
  registerOutlet("buttonSubmit", submit);
  registerOutlet("buttonResend", resend);
  labelHeading = heading;
  labelSubtitle = subtitle;
  labelTitle = title;
  buttonSubmit = submit;
  buttonResend = resend;
}

void PVBackupOTPViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setLabels();
  // The number's code checked, or sent again, from a screen left is under way: this one shows it.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::newRecoveryNumber(ChangesUnderWay::currentKuid()),
                                                          view());
}

// Needs the outlets filled and mobileNumber already set, as the subtitle is put together here and
// not renewed later. Without a number it is just the localized text.
void PVBackupOTPViewController::setLabels() {
  if (const auto heading = labelHeading.lock()) heading->setText(Localized::string("PVBackupPhone_setup_title"));
  if (const auto title = labelTitle.lock()) title->setText(Localized::string("PVBackupPhone_setup_OTP_title"));
  if (const auto subtitle = labelSubtitle.lock())
    subtitle->setText(Localized::string("PVBackupPhone_setup_OTP_subTitle") + mobileNumber.value_or(""));
  const auto submit = buttonSubmit.lock();
  if (submit) submit->setTitle(Localized::string("PVBackupPhone_setup_OTP_buttonSubmit_title"));
  if (const auto resend = buttonResend.lock()) resend->setTitle(Localized::string("PVBackupPhone_setup_OTP_buttonResend_title"));
  const auto self = sharedAs<PVBackupOTPViewController>();
  for (const auto* outlet : outlets()) {
    if (const auto field = outlet->lock()) {
      // textfieldArray keeps the fields strongly, so an action holding the screen strongly would
      // close a ring in which neither is freed.
      field->addAction([weakSelf = std::weak_ptr(self)](ui::Control& changed) {
        if (const auto screen = weakSelf.lock()) screen->textFieldDidChange(static_cast<ui::TextField&>(changed));
      }, ui::ControlEvent::editingChanged);
    }
  }
  if (submit) UIViewExtension::setActionEnabled(*submit, false);
  const double screenWidth = ui::Application::shared().screenBounds().width();
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, screenWidth, kCodeToolbarHeight});
  toolbar->setBarStyle(ui::BarStyle::standard);
  toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::flexibleSpace),
                     ui::BarButtonItem::withTitle(Localized::string("Common_done"), ui::BarButtonItemStyle::done,
                                                  [weakSelf = std::weak_ptr(self)](ui::BarButtonItem&) {
                                                    if (const auto screen = weakSelf.lock()) screen->nextButtonAction();
                                                  })});
  toolbar->setTintColor(ui::Color::named("PVPink").value_or(ui::Color::systemPurple()));
  // Emptied first so that each field stands in it once. save joins the code in this order, and
  // didPressBackspace goes to the entry before.
  textfieldArray.clear();
  for (const auto* outlet : outlets()) {
    if (const auto field = outlet->lock()) textfieldArray.push_back(field);
  }
  for (const auto& field : textfieldArray) {
    auto line = std::make_shared<ui::Layer>();
    const auto frame = field->frame();
    // In a field of 40 by 44 this line is 30 wide and 2 thick from y 43, so half of it lies below
    // the field's edge.
    line->frame = ui::Rect{0, frame.height() - 1, frame.width() - 10, 2};
    line->backgroundColor = ui::Color::black();
    field->layer().addSublayer(line);
    field->setKeyboardType(ui::KeyboardType::numberPad);
    field->setDelegate(self);
    field->backspaceDelegate = self;
    field->setInputAccessoryView(toolbar);
  }
}

// Runs on each edit and from the done item. Only a field holding exactly one character passes the
// focus on; after a deletion the text is empty and the focus stays. A digit in field3 leads to
// field4, while field7 has no next field, so the keyboard closes and the submit button is brought
// up to date.
void PVBackupOTPViewController::moveFocus(ui::TextField& from) {
  if (UnicodeText::characters(from.text()).size() != 1) return;
  const auto digitOutlets = outlets();
  const auto found = std::find_if(digitOutlets.begin(), digitOutlets.end(),
                                  [&](const auto* outlet) { return outlet->lock().get() == &from; });
  if (found == digitOutlets.end()) return;
  if (std::next(found) != digitOutlets.end()) {
    if (const auto next = (*std::next(found))->lock()) next->becomeFirstResponder();
    return;
  }
  from.resignFirstResponder();
  activateButton();
}

// currentText is the field that last began editing; if it is unset or gone, or holds no character,
// the focus stays.
void PVBackupOTPViewController::nextButtonAction() {
  if (const auto field = currentText.lock()) moveFocus(*field);
}

void PVBackupOTPViewController::didBeginEditing(ui::TextField& textField) {
  currentText = std::static_pointer_cast<ui::TextField>(textField.shared_from_this());
}

bool PVBackupOTPViewController::shouldReturn(ui::TextField&) {
  activateButton();
  return true;
}

void PVBackupOTPViewController::activateButton() {
  std::string code;
  for (const auto& field : textfieldArray) code += field->text();
  if (const auto submit = buttonSubmit.lock()) UIViewExtension::setActionEnabled(*submit, !code.empty());
}

void PVBackupOTPViewController::textFieldDidChange(ui::TextField& textField) { moveFocus(textField); }

// An empty replacement is a deletion and passes; anything else passes only into an empty field.
// With 4 in the field, typing 5 is refused until the 4 is deleted.
bool PVBackupOTPViewController::shouldChangeCharacters(ui::TextField& textField, ui::TextRange,
                                                       const std::string& replacement) {
  return replacement.empty() || textField.text().empty();
}

bool PVBackupOTPViewController::holdsUnsentInput() const {
  return std::any_of(textfieldArray.begin(), textfieldArray.end(),
                     [](const auto& field) { return !field->text().empty(); });
}

void PVBackupOTPViewController::save() {
  view()->endEditing(false);
  std::string code;
  for (const auto& field : textfieldArray) code += field->text();
  // Both come from the phone screen with the segue. Checked before begin, so that returning here
  // leaves no change open.
  if (!digest || !encryptedMobile) return;
  // resendOTP and the phone screen use the same key, so requests about one account's new number
  // are tracked together. Without a change nothing is sent; the callback keeps it until the reply.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(
      ChangesUnderWay::newRecoveryNumber(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->verifyOTP(
      *change, code, *digest, *encryptedMobile,
      [weak = std::weak_ptr(sharedAs<PVBackupOTPViewController>()), change](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string& kuid) {
        // Ended before anything else, so each return below leaves it closed, even with the screen
        // gone.
        change->end();
        // Null when another account is current or the screen is gone. It guards what is shown, not
        // what is recorded.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (error) {
          platform::Console::log("Recovery code not accepted: " + error->localizedDescription());
          if (screen) UIViewControllerExtension::showFailure(screen, *error);
          return;
        }
        KAnalytics::trackEvent(KAEventType::RECOVERY_TYPE_BACK_UP_VERIFY_CODE);
        platform::Console::log("Recovery code accepted: " + PVBackupPhoneViewController::replyForLog(reply));
        // The account has its number now, whatever shows: its record says so, and the refresh runs
        // on its own; nothing waits for it.
        if (const auto user = PVUserHandler::shared()->getUser(kuid)) {
          user->hasBackupNumber = true;
          user->save();
          if (const auto app = AppDelegate::current()) app->launchSync(kuid);
        }
        if (!screen) return;
        UIViewControllerExtension::showToast(screen, Localized::string("PVBackupPhone_setup_OTP_success"), true);
        // Two screens go, this one and the phone screen under it, back to where the flow began.
        if (const auto navigation = screen->navigationController())
          UINavigationControllerExtension::popViewControllers(*navigation, 2, true);
      });
}

// Repeats the phone screen's request with the same number and country, now with the digest that
// screen received, which the first request could not have.
void PVBackupOTPViewController::resendOTP() {
  auto change = PVUIUtil::shared()->changesUnderWay().begin(
      ChangesUnderWay::newRecoveryNumber(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->setRecoveryNumber(
      *change, mobileNumber.value_or(""), countryCode, digest,
      [weak = std::weak_ptr(sharedAs<PVBackupOTPViewController>()), change](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string& kuid) {
        change->end();
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) {
          platform::Console::log("Recovery code not sent again: " + error->localizedDescription());
          return UIViewControllerExtension::showFailure(screen, *error);
        }
        platform::Console::log("Recovery code sent again: " + PVBackupPhoneViewController::replyForLog(reply));
        UIViewControllerExtension::showToast(screen, Localized::string("PVBackupPhone_setup_OTP_resent"), true);
      });
}

// Moves the focus only, say from field4 to field3, and leaves the digits alone. field1 has nothing
// before it, so std::prev must not be reached for it.
void PVBackupOTPViewController::didPressBackspace(PVOTPField& in) {
  const auto found = std::find_if(textfieldArray.begin(), textfieldArray.end(),
                                  [&](const auto& field) { return field.get() == &in; });
  if (found == textfieldArray.end() || found == textfieldArray.begin()) return;
  (*std::prev(found))->becomeFirstResponder();
}

}  // namespace keyvant
