/*
 * Queues the first-run coach marks that are due and supplies them to the coach marks controller.
 * prepareCoachMarks fills coachMarksAssetsArray and starts the tour; the two data source methods
 * then answer from that array.
 */
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"

namespace keyvant {

void PVAuthHomeViewController::prepareCoachMarks() {
  // Forces a layout pass now, so the marked views have their current frames when the tour starts.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  const auto users = PVUserHandler::shared()->getAllSavedUsers();
  const bool severalAccounts = users && users->size() >= 2;
  const auto current = PVUserHandler::shared()->getCurrentUser();
  const bool primaryDevice = current && current->device && current->device->isPrimary;
  struct Mark {
    bool due;
    const char* flag;
    std::shared_ptr<platform::ui::View> view;
    const char* title;
    const char* subtitle;
  };
  // The order here is the order of the tour. The flags are keys kept in the user defaults, so
  // respelling one would show its mark again. With two accounts on a device that is not primary
  // and no flag set, three marks are queued: add account, all accounts and search.
  const Mark marks[] = {
      {severalAccounts, "Coach_Home_Add_Account", buttonAddAccount.lock(), "Coach_AuthHome_AddAccount_title",
       "Coach_AuthHome_AddAccount_subtitle"},
      {severalAccounts, "Coach_Home_MultiAccount", viewMultiAccount.lock(),
       "Coach_AuthHome_ShowAllAccounts_title", "Coach_AuthHome_ShowAllAccounts_subtitle"},
      {primaryDevice, "Coach_Home_Edit_MFA", buttonEdit.lock(), "Coach_AuthHome_EditMFA_title",
       "Coach_AuthHome_EditMFA_subtitle"},
      {true, "Coach_Home_Saerch", buttonSearch.lock(), "Coach_AuthHome_OriSearch_title",
       "Coach_AuthHome_OriSearch_subtitle"},
  };
  auto& defaults = platform::UserDefaults::standard();
  for (const auto& mark : marks) {
    if (!mark.due || defaults.boolForKey(mark.flag)) continue;
    // Set when queued: a tour cut short does not come back.
    defaults.set(true, mark.flag);
    coachMarksAssetsArray.push_back(
        {mark.view, Localized::string(mark.title), Localized::string(mark.subtitle)});
  }
  coachMarksController->start(view());
}

int PVAuthHomeViewController::numberOfCoachMarks(platform::ui::CoachMarksController&) {
  return static_cast<int>(coachMarksAssetsArray.size());
}

platform::ui::CoachMark PVAuthHomeViewController::coachMarkAt(platform::ui::CoachMarksController&,
                                                              int index) {
  // The index must lie below numberOfCoachMarks; at() throws for any other.
  return coachMarksAssetsArray.at(static_cast<std::size_t>(index)).coachMark(view()->bounds().size.width);
}

}  // namespace keyvant
