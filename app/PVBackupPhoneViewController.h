#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::phone {
class PhoneNumberTextField;
}
namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

// The first step of adding a recovery mobile number: the number typed here goes to the server,
// which texts it a code, and the verification screen takes over with the server's answer.
class PVBackupPhoneViewController : public platform::ui::ViewController {
 public:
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
  // The close action: closes the presentation that holds the screen.
  void close();

 private:
  void showError(const std::string& message);
};

}  // namespace keyvant
