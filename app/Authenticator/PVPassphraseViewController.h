#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
class TextField;
}  // namespace platform::ui

namespace keyvant {

class ReloadAuthCodes;
struct PendingPassphraseChange;

// The sync passphrase: set mode registers a new one for the current account; verify mode checks
// the typed one against the preferred sync account's server list, or clears that list and turns
// to set mode. The passphrase is kept, as typed, on the account's record. Main queue only.
class PVPassphraseViewController : public platform::ui::ViewController {
 public:
  std::weak_ptr<platform::ui::Label> labelHeading;
  std::weak_ptr<platform::ui::Label> titleAddPassphrase;
  std::weak_ptr<platform::ui::Label> subTitlePassphrase;
  std::weak_ptr<platform::ui::TextField> fieldPassphrase;
  std::weak_ptr<platform::ui::Button> buttonSave;
  std::weak_ptr<platform::ui::Label> labelError;
  std::weak_ptr<platform::ui::Button> buttonClearSecrets;

  std::optional<std::string> passphraseString;
  // Set by the opener before the view loads.
  bool verifyPassphrase = false;
  std::optional<std::string> kuid;
  // The code list that opened verify mode: an accepted passphrase's sync may have brought codes.
  std::weak_ptr<ReloadAuthCodes> delegate;
  // The clear-and-reset link's title: the accent colour, underlined.
  platform::ui::TextAttributes yourAttributes = linkAttributes();

  void loadView() override;
  void viewDidLoad() override;

  void save();
  // A passphrase typed and not sent, or whose Save failed: one under way or taken is not held.
  bool holdsUnsentInput() const override;
  void clearSecretsAndResetPassphrase();
  void dismissScreen();

 private:
  static platform::ui::TextAttributes linkAttributes();
  void setLabels();
  void setPassphrase(const std::string& passphrase);
  void verifyPassphraseforTPA(const std::string& passphrase);
  // The codes' backup moves under the pending change's passphrase, and the record takes it; a move
  // that failed stays pending for the next start, and the screen, while it is up, says so. The
  // passphrase's change runs on until the move ends.
  static void moveBackupToNewPassphrase(const std::weak_ptr<PVPassphraseViewController>& screen,
                                        const PendingPassphraseChange& pending,
                                        std::shared_ptr<ChangesUnderWay::Change> change);
  // Closes the screen after a successful set: pops a pushed screen, dismisses a presented one.
  void closeAfterSet();
  void showToast(const std::string& message, bool isSuccess);

  // A Save of `passphrase` failed, and sent nothing.
  void sendFailed(const std::string& passphrase);

  // The passphrase sent, under way or taken by the server; none once its Save failed.
  std::optional<std::string> sentPassphrase_;
};

}  // namespace keyvant
