#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/OTPDeleteDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVOTPField;

// The second step of adding a recovery mobile number: the code texted to it, one digit per
// field, goes back to the server with its digest; success marks the account and returns to the
// screen that started the flow. The code can be sent again.
class PVBackupOTPViewController : public platform::ui::ViewController,
                                  public platform::ui::TextFieldDelegate,
                                  public OTPDeleteDelegate {
 public:
  static constexpr std::size_t kDigits = 7;

  std::weak_ptr<platform::ui::Label> labelHeading;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Button> buttonSubmit;
  std::weak_ptr<platform::ui::Button> buttonResend;
  std::weak_ptr<PVOTPField> field1, field2, field3, field4, field5, field6, field7;
  std::optional<std::string> digest;
  std::optional<std::string> encryptedMobile;
  std::optional<std::string> mobileNumber;
  std::optional<std::string> countryCode;
  std::vector<std::shared_ptr<PVOTPField>> textfieldArray;
  std::weak_ptr<platform::ui::TextField> currentText;

  void loadView() override;
  void viewDidLoad() override;

  void setLabels();
  void nextButtonAction();
  void didBeginEditing(platform::ui::TextField& textField) override;
  bool shouldReturn(platform::ui::TextField& textField) override;
  void activateButton();
  void textFieldDidChange(platform::ui::TextField& textField);
  bool shouldChangeCharacters(platform::ui::TextField& textField, platform::ui::TextRange range,
                              const std::string& replacement) override;
  void save();
  void resendOTP();
  void didPressBackspace(PVOTPField& in) override;
  // A digit typed of the code, which the server has not taken: the number is not added until it has.
  bool holdsUnsentInput() const override;

 private:
  // The seven outlets, field1 to field7, in reading order.
  std::array<std::weak_ptr<PVOTPField>*, kDigits> outlets();
  // The focus moves on from a field holding one character; the last one closes the keyboard.
  void moveFocus(platform::ui::TextField& from);
};

}  // namespace keyvant
