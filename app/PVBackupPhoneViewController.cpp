/*
 * Takes a mobile number, has the server begin adding it to the account, and hands the outcome to
 * the code screen. Edits switch the button through textFieldDidChange; save parses the text, opens
 * a change for the account and sends, then stores the two parts of a readable reply and performs
 * the segue, where prepare copies them over. A number that does not parse or a reply that cannot
 * be read goes through showError and leaves the screen up.
 */
#include "app/PVBackupPhoneViewController.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/PVBackupOTPViewController.h"
#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVUIUtil.h"
#include "app/ReplyMember.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/phonenumbers/PhoneNumberTextField.h"
#include "platform/phonenumbers/PhoneNumberUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/StoryboardSegue.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kPhoneMargin = 20;
constexpr double kPhoneLineHeight = 44;
// The screen is pushed on a stack whose bar takes the touches above this line.
constexpr double kPhoneContentTop = ui::NavigationBar::kHeight + kPhoneMargin;

}  // namespace

// The result holds either both parts or an error, never one part alone. The members are tested in
// order, so when both are unreadable the error of encryptedMobile is the one returned.
std::variant<PVBackupPhoneViewController::PendingNumber, platform::Error>
PVBackupPhoneViewController::pendingNumberOf(const std::optional<nlohmann::json>& reply) {
  const auto pending = ReplyMember::of(reply, std::nullopt, "mfamobile", ReplyMember::Shape::textObject);
  const auto encryptedMobile = pending.member("encryptedMobile", ReplyMember::Shape::text);
  const auto digest = pending.member("digest", ReplyMember::Shape::text);
  for (const auto* read : {&encryptedMobile, &digest}) {
    if (!*read) return *read->error;
  }
  return PendingNumber{encryptedMobile.value->get<std::string>(), digest.value->get<std::string>()};
}

std::string PVBackupPhoneViewController::replyForLog(const std::optional<nlohmann::json>& reply) {
  if (!reply) return "{}";
  // The reply came through the depth bound, so the walk is as shallow as it.
  const std::function<void(nlohmann::json&)> hideDigests = [&hideDigests](nlohmann::json& value) {
    if (value.is_object()) {
      for (auto& [key, member] : value.items()) {
        // Replaced whole, whatever its type, and not walked into; other members are searched
        // further down. {"a":[{"digest":7}]} comes out as {"a":[{"digest":"(hidden)"}]}.
        if (key == "digest") {
          member = "(hidden)";
        } else {
          hideDigests(member);
        }
      }
    } else if (value.is_array()) {
      for (auto& element : value) hideDigests(element);
    }
  };
  // The masking works on a copy, since save still reads the digest out of the reply after logging
  // it.
  auto shown = *reply;
  hideDigests(shown);
  return platform::JSONText::of(shown);
}

void PVBackupPhoneViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width() - 2 * kPhoneMargin;
  const auto line = [&](int index) { return ui::Rect{kPhoneMargin, kPhoneContentTop + index * kPhoneLineHeight, width, kPhoneLineHeight}; };
  auto title = std::make_shared<ui::Label>(line(0));
  auto heading = std::make_shared<ui::Label>(line(1));
  auto subheading = std::make_shared<ui::Label>(line(2));
  auto field = std::make_shared<platform::phone::PhoneNumberTextField>(line(3));
  // The name the field is typed into by, which the screen shows beside it.
  field->setAccessibilityIdentifier("phoneField");
  auto error = std::make_shared<ui::Label>(line(4));
  auto save = std::make_shared<ui::Button>(line(5));
  save->setTitle(Localized::string("PVBackupPhone_setup_button"));
  save->addTarget(sharedAs<PVBackupPhoneViewController>(), &PVBackupPhoneViewController::save,
                  ui::ControlEvent::touchUpInside);
  // The 64 is 44 of button plus the margin of 20. On a width of 375 it covers 311 to 355, the end
  // of the title's row, so it is added last to lie on top.
  auto close = std::make_shared<ui::Button>(ui::Rect{root->bounds().width() - 64, kPhoneContentTop, 44, 44});
  close->setImage(ui::Image::named("close_icon"));
  close->setAccessibilityIdentifier("close");
  close->addTarget(sharedAs<PVBackupPhoneViewController>(),
                  static_cast<void (PVBackupPhoneViewController::*)(ui::Control&)>(&PVBackupPhoneViewController::dismiss),
                   ui::ControlEvent::touchUpInside);
  for (const auto& subview : std::initializer_list<std::shared_ptr<ui::View>>{title, heading, subheading, field, error, save, close}) {
    root->addSubview(subview);
  }
  registerOutlet("phoneField", field);
  registerOutlet("buttonSave", save);
  registerOutlet("labelError", error);
  labelTitle = title;
  labelHeading = heading;
  labelSubheading = subheading;
  phoneField = field;
  buttonSave = save;
  labelError = error;
}

void PVBackupPhoneViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto field = phoneField.lock();
  if (field) {
    field->addTarget(sharedAs<PVBackupPhoneViewController>(), &PVBackupPhoneViewController::textFieldDidChange,
                     ui::ControlEvent::editingChanged);
  }
  setLabels();
  // A number sent from a screen left is under way: this one shows it, and sends nothing meanwhile.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::newRecoveryNumber(ChangesUnderWay::currentKuid()),
                                                          view());
  // The keyboard comes up once the screen is on the window.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVBackupPhoneViewController>())] {
    const auto screen = weak.lock();
    if (const auto field = screen ? screen->phoneField.lock() : nullptr) field->becomeFirstResponder();
  });
}

void PVBackupPhoneViewController::setLabels() {
  const auto field = phoneField.lock();
  if (field) {
    field->setWithFlag(true);
    field->setWithPrefix(true);
    field->setWithExamplePlaceholder(true);
  }
  if (const auto error = labelError.lock()) error->setText("");
  if (const auto title = labelTitle.lock()) title->setText(UnicodeText::uppercased(Localized::string("PVBackupPhone_setup_title")));
  if (const auto heading = labelHeading.lock()) heading->setText(Localized::string("PVBackupPhone_setup_title_add"));
  if (const auto subheading = labelSubheading.lock()) subheading->setText(Localized::string("PVBackupPhone_setup_subtitle"));
  if (field) field->setPlaceholder(Localized::string("PVBackupPhone_setup_placeholder"));
  if (const auto save = buttonSave.lock()) UIViewExtension::setActionEnabled(*save, false);
}

// Setting the flag on an edit keeps text the field shows by itself, such as a prefix, from
// counting as the user's input in holdsUnsentInput.
void PVBackupPhoneViewController::textFieldDidChange() {
  numberTyped_ = true;
  const auto field = phoneField.lock();
  const auto save = buttonSave.lock();
  if (field && save) UIViewExtension::setActionEnabled(*save, !field->text().empty());
}

// The toast passes, so the message also goes into the label, where it stays until save next runs
// with text in the field.
void PVBackupPhoneViewController::showError(const std::string& message) {
  UIViewControllerExtension::showToast(sharedAs<PVBackupPhoneViewController>(), message, false);
  if (const auto error = labelError.lock()) error->setText(message);
}

// The text is compared as typed, not as parsed. Once a number was accepted the same text no longer
// counts as unsent; change one character and it does again, until that number is accepted too.
bool PVBackupPhoneViewController::holdsUnsentInput() const {
  const auto field = phoneField.lock();
  return numberTyped_ && field && !field->text().empty() && field->text() != takenNumber_;
}

void PVBackupPhoneViewController::save() {
  const auto field = phoneField.lock();
  if (!field) return;
  field->resignFirstResponder();
  if (field->text().empty()) return showError(Localized::string("PVBackupPhone_setup_error_validNumber"));
  if (const auto error = labelError.lock()) error->setText("");
  // The region is what a number typed without a country code is read by; one with a leading +
  // carries its own.
  const auto number = platform::phone::PhoneNumberUtility::parse(
      field->text(), platform::phone::PhoneNumberUtility::defaultRegionCode());
  if (!number) {
    // A number the server would refuse or, worse, take as another one.
    platform::Console::log("Generic parser error");
    return showError(Localized::string("PVBackupPhone_setup_error_validNumber"));
  }
  // Begun only after the number parsed, so the early returns above leave no change open. The code
  // screen's requests use the same key for the account.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(
      ChangesUnderWay::newRecoveryNumber(ChangesUnderWay::currentKuid()), view());
  if (!change) return;
  // Kept before the reply comes, as they are known already and the code screen needs them to send
  // again; the digest and encrypted number come only with the reply.
  mobileNumber = number->nationalNumber;
  countryCode = number->regionID;
  // The callback keeps the text as sent, since the field may be edited before the reply. There is
  // no digest to pass yet.
  PVMFAPrefAPIHandler::shared()->setRecoveryNumber(
      *change, *mobileNumber, countryCode, std::nullopt,
      [weak = std::weak_ptr(sharedAs<PVBackupPhoneViewController>()), change, sent = field->text()](
          std::optional<nlohmann::json> reply, std::optional<platform::Error> error, const std::string& kuid) {
        // Closed first, so the returns below cannot leave it open.
        change->end();
        // The code goes on to the screen that sent the number, while its account's screens show.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) {
          platform::Console::log("Recovery number not accepted: " + error->localizedDescription());
          if (AccountsServerReply::isRefusedAuthorisation(*error)) return;
          return screen->showError(error->localizedDescription());
        }
        platform::Console::log("Recovery number accepted: " + replyForLog(reply));
        const auto pending = pendingNumberOf(reply);
        // Without both parts the code could not be checked, so the flow stops on this screen and
        // takenNumber_ keeps its value.
        if (const auto* unreadable = std::get_if<platform::Error>(&pending)) {
          return screen->showError(unreadable->localizedDescription());
        }
        // Set before the segue, because performSegue leads to prepare, which copies the members as
        // they are at that moment.
        screen->takenNumber_ = sent;
        screen->encryptedMobile = std::get<PendingNumber>(pending).encryptedMobile;
        screen->digest = std::get<PendingNumber>(pending).digest;
        screen->performSegue("PVBackupOTPViewController", {});
      });
}

// Segues to other screens pass untouched. The code screen writes the number into its subtitle as
// its view loads, and its save sends nothing without the digest and encrypted number.
void PVBackupPhoneViewController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto verification = std::dynamic_pointer_cast<PVBackupOTPViewController>(segue.destination());
  if (!verification) return;
  verification->digest = digest;
  verification->countryCode = countryCode;
  verification->encryptedMobile = encryptedMobile;
  verification->mobileNumber = mobileNumber;
}

void PVBackupPhoneViewController::dismiss(ui::Control&) {
  UIViewControllerExtension::closeScreen(sharedAs<PVBackupPhoneViewController>(), true);
}

}  // namespace keyvant
