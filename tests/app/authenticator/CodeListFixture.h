#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AnalyticsFacade.h"
#include "app/Authenticator/AuthCodeListController.h"
#include "app/PVBottomSheetController.h"
#include "app/PVPopUpAlertController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/app/authenticator/SecretSyncFixture.h"
#include "tests/app/shell/AppShellFixture.h"

namespace authenticatortest {

// A code list made from the app's scenes as the second tab of a tab shell in the key window, as
// the shells show it, recording the usage events.
class CodeListFixture : public SecretSyncFixture {
 protected:
  CodeListFixture();

  template <class List>
  std::shared_ptr<List> openList(const std::string& scene) {
    auto list = std::dynamic_pointer_cast<List>(instantiate(scene));
    showInTabs(list);
    return list;
  }
  // The list at the root of a navigation stack, as the app's tab holds it, its bar items shown.
  template <class List>
  std::shared_ptr<List> openListInStack(const std::string& scene) {
    auto list = std::dynamic_pointer_cast<List>(instantiate(scene));
    showInTabs(platform::ui::NavigationController::withRootViewController(list));
    return list;
  }
  std::shared_ptr<platform::ui::ViewController> instantiate(const std::string& scene);
  void showInTabs(const std::shared_ptr<platform::ui::ViewController>& list);

  // Stores the entries as the whole secret list.
  void storeEntries(const std::vector<std::shared_ptr<keyvant::PVAuthenticatorSecret>>& entries);
  // Presses on the row's centre long enough for the row menu.
  bool longPressRow(keyvant::AuthCodeListController& list, int row);
  bool longPressAt(keyvant::AuthCodeListController& list, platform::ui::Point inTable);
  std::shared_ptr<keyvant::PVBottomSheetController> shownSheet() const;
  // Chooses the shown add sheet's scan option and shows the text to the camera, until the scanner
  // has closed and the list has taken the text.
  void scanFromAddSheet(const std::string& scanned);
  // Chooses an option of the shown sheet as a tap on its row does.
  void chooseSheetOption(int index);
  // Taps the pop-up's button of that title, wherever the pop-up is shown; false when it has none.
  bool tapButtonOf(keyvant::PVPopUpAlertController& popUp, const std::string& title);
  // Closes what the window's screen presents, if anything.
  void closeIfShown();
  // Taps the list's tour hints away, as a person does: they lie over the list and what it presents.
  void closeHints();
  std::vector<std::string> toastTexts() const;
  // Takes the toasts shown so far off the window.
  void clearToasts();
  bool toastShows(const std::string& text) const;
  // Whether the alert on top of the screens says `text`, whole.
  static bool alertSays(const std::string& text);
  // The code text of a shown row, if any.
  static std::optional<std::string> shownCode(keyvant::AuthCodeListController& list, int row);
  static std::string text(const char* key);
  static std::string labelText(const std::weak_ptr<platform::ui::Label>& label);
  static platform::UserDefaults& defaults();

  std::shared_ptr<platform::ui::TabBarController> tabs;
  std::shared_ptr<shelltest::RecordingAnalytics> events = std::make_shared<shelltest::RecordingAnalytics>();
};

}  // namespace authenticatortest
