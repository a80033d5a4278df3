#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
class ScrollView;
class TapGestureRecognizer;
class TextField;
}  // namespace platform::ui

namespace keyvant {

class ReloadAuthCodes;

// The form that adds an entry from a typed secret, or renames one stored entry.
// A save that passes the checks tells the delegate once and closes the form; one the store
// refused keeps the form open with a pop-up. Main queue only.
class PVAuthManualEntryViewController : public platform::ui::ViewController,
                                        public platform::ui::TextFieldDelegate,
                                        public platform::ui::ScrollViewDelegate {
 public:
  std::weak_ptr<platform::ui::Label> labelDummyAccountName;
  std::weak_ptr<platform::ui::Label> labelDummyEmail;
  std::weak_ptr<platform::ui::Button> buttonDone;
  std::weak_ptr<platform::ui::Label> viewTitleManualSecrets;
  std::weak_ptr<platform::ui::Label> dummyLabel;
  std::weak_ptr<platform::ui::Label> labelSecret;
  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::Label> labelAccountName;
  std::weak_ptr<platform::ui::View> viewFields;
  std::weak_ptr<platform::ui::ScrollView> fieldScrollView;
  std::weak_ptr<platform::ui::TextField> fieldAccountName;
  std::weak_ptr<platform::ui::TextField> fieldEmail;
  std::weak_ptr<platform::ui::TextField> fieldSecret;

  // Set by the opener; held strongly, as the opener does not keep the form.
  std::shared_ptr<ReloadAuthCodes> delegate;
  bool editMode = false;
  // Edit mode: the secret of the entry being edited, and that entry as it was when the form
  // opened; an entry of the same secret under other names or codes is another one.
  std::optional<std::string> secret;
  std::optional<AuthenticatorEntryKey> editedEntry;
  // The keyboard toolbar's button.
  std::shared_ptr<platform::ui::Button> button;

  void loadView() override;
  void viewDidLoad() override;

  void done();
  void close();
  void doneButtonAction();
  void dismissKeyboard();

  bool shouldBeginEditing(platform::ui::TextField& textField) override;
  void didBeginEditing(platform::ui::TextField& textField) override;
  bool shouldReturn(platform::ui::TextField& textField) override;
  void didScroll(platform::ui::ScrollView& scrollView) override;

  // The message of the first check the texts fail, none when they pass. An address passes when
  // the whole text reads "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64}".
  static std::optional<std::string> validationFailure(const std::string& accountName,
                                                      const std::string& email, const std::string& secretText,
                                                      bool editMode);

 private:
  void addDoneButtonOnKeyboard();
  void highlight(const platform::ui::TextField* field);
  void moveOn(const platform::ui::TextField& from);
  // False when the store did not take the entry.
  bool checkModeAndContinue(const std::string& accountName, const std::string& secretString,
                            const std::string& email);
  void showMessage(const std::string& message);

  std::shared_ptr<platform::ui::TapGestureRecognizer> touch_;
};

}  // namespace keyvant
