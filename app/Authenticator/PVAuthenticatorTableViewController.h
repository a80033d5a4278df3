#pragma once

#include <optional>
#include <string>

#include "app/Authenticator/AuthCodeListController.h"
#include "platform/foundation/Error.h"

namespace keyvant {

// The signed-in account's code list: the shared list plus the sync with the preferred sync
// account's server store, the last-synced text and the camera check before the scanner.
class PVAuthenticatorTableViewController : public AuthCodeListController {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setTitles() override;

  void clickSync() override;
  void syncCodes();
  void pullToRefresh();
  void promptForPassphrase(const std::string& kuid);
  // Pushes the sync settings onto the list's navigation stack.
  void showSyncSettings();

 protected:
  std::pair<std::string, std::string> coachMarkKeys() const override {
    return {"Coach_TPAuth_Tap", "Coach_TPAuth_LongPress"};
  }
  void openScanner() override;
  void showLastSynced() override;

 private:
  void syncFinished(std::optional<platform::Error> error);
  void showSyncError(const platform::Error& error);
};

}  // namespace keyvant
