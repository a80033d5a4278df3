#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::phone {
class PhoneNumberTextField;
}
namespace platform::ui {
class Button;
class Control;
class Label;
}  // namespace platform::ui

namespace keyvant {

// The first step of adding a recovery mobile number: the number typed here goes to the server,
// which texts it a code, and the verification screen takes over with the server's answer.
class PVBackupPhoneViewController : public platform::ui::ViewController {
 public:
  // What the server answers a number it texted a code: the number as it keeps it, and the digest
  // that the verification sends back.
  struct PendingNumber {
    std::string encryptedMobile;
    std::string digest;
  };
  // The reply's "mfamobile" object of texts, with both: the verification sends them back. Else
  // ReplyMember's error, as the number cannot be verified.
  static std::variant<PendingNumber, platform::Error> pendingNumberOf(
      const std::optional<nlohmann::json>& reply);
  // A recovery-number reply for the console, its digests left out: with one, the texted code
  // could be worked out from the log.
  static std::string replyForLog(const std::optional<nlohmann::json>& reply);

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelHeading;
  std::weak_ptr<platform::ui::Label> labelSubheading;
  std::weak_ptr<platform::phone::PhoneNumberTextField> phoneField;
  std::weak_ptr<platform::ui::Button> buttonSave;
  std::weak_ptr<platform::ui::Label> labelError;

  std::optional<std::string> digest;
  std::optional<std::string> encryptedMobile;
  // The national significant number, significant leading zeros kept.
  std::optional<std::string> mobileNumber;
  std::optional<std::string> countryCode;

  void loadView() override;
  void viewDidLoad() override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void setLabels();
  void textFieldDidChange();
  void save();
  // A number typed that the server has not taken: the one it texted a code to is not held.
  bool holdsUnsentInput() const override;
  using ViewController::dismiss;
  // The close action: closes the presentation that holds the screen, or pops it off a stack
  // nothing presented.
  void dismiss(platform::ui::Control& sender);

 private:
  void showError(const std::string& message);

  // The person typed into the number field: the calling code put in front of an empty field is
  // no number of theirs.
  bool numberTyped_ = false;
  // The field's text as sent when the server took the number and texted its code.
  std::string takenNumber_;
};

}  // namespace keyvant
