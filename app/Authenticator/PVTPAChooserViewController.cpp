/*
 * Lists the saved accounts and turns a tap into a new preferred sync account. Row n of the table
 * is users[n], so the vector and the table must change together: both places that refill it also
 * reload the table. A tap looks the account up again by its kuid and hands it to confirmChoice,
 * where only the alert's proceed action stores the choice and pops the screen.
 */
#include "app/Authenticator/PVTPAChooserViewController.h"

#include "app/Authenticator/PVTPAChooserTableViewCell.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using SyncChooser = PVTPAChooserViewController;

std::string accountFullName(const PVUser* user) {
  return user && user->profile ? user->profile->fullName() : "";
}

// An absent list of saved users counts as an empty one, which gives a table without rows.
std::vector<std::shared_ptr<PVUser>> syncCandidates() {
  return PVUserHandler::shared()->getAllSavedUsers().value_or(std::vector<std::shared_ptr<PVUser>>{});
}

}  // namespace

void SyncChooser::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  auto table = addSceneView<ui::TableView>(root, root->bounds());
  // The identifier must match the one cellForRow dequeues with; otherwise its cast finds no
  // chooser cell and the row comes out blank.
  table->registerCell(PVTPAChooserTableViewCell::kReuseIdentifier,
                      [] { return PVTPAChooserTableViewCell::make(); });
  table->setDataSource(sharedAs<SyncChooser>());
  table->setDelegate(sharedAs<SyncChooser>());
  tableAccounts = table;
}

void SyncChooser::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  users = syncCandidates();
  const auto table = tableAccounts.lock();
  if (table) table->reloadData();
  navigationItem().setBackButtonTitle("");
  if (table) table->setTableFooterView(std::make_shared<ui::View>());
}

int SyncChooser::numberOfRows(ui::TableView&, int) { return static_cast<int>(users.size()); }

std::shared_ptr<ui::TableViewCell> SyncChooser::cellForRow(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) {
  auto dequeued = tableView.dequeueReusableCell(PVTPAChooserTableViewCell::kReuseIdentifier);
  const auto cell = std::dynamic_pointer_cast<PVTPAChooserTableViewCell>(dequeued);
  // A cell of another type or a row outside the vector gets a plain cell: with 3 accounts, rows 0
  // to 2 pass and row 3 does not.
  if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(users.size()))
    return std::make_shared<ui::TableViewCell>();
  cell->setUser(nullptr);
  // Both texts are blanked because setUser returns early on a null account, which would leave a
  // reused cell showing its former row's name and e-mail.
  setSceneText(cell->labelUserName, "");
  setSceneText(cell->labelUserEmail, "");
  cell->setUser(users[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

void SyncChooser::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(users.size())) return;
  // The row's own object outlives a sign-out, as the vector shares ownership of it, so only a
  // fresh lookup tells whether the account is still there.
  const auto chosen = PVUserHandler::shared()->getUser(users[static_cast<std::size_t>(indexPath.row)]->kuid);
  if (!chosen) {
    // Signed out since the rows were read: show who is left.
    users = syncCandidates();
    return tableView.reloadData();
  }
  confirmChoice(*chosen);
}

// The wording depends on whether a signed-in account is already preferred. Switching from A to B,
// the title ends in B's name and the message names B, then A; with none preferred, both texts are
// fixed and name nobody.
void SyncChooser::confirmChoice(const PVUser& chosen) {
  const auto preferred = PreferredSyncAccount::signedInAccount();
  const auto title = preferred
                         ? Localized::string("Switch_preferred_Account_title") + accountFullName(&chosen)
                         : Localized::string("Sync_newAccount_title");
  const auto message =
      preferred
          ? Localized::string("Switch_preferred_Account_subtitle1") + accountFullName(&chosen) +
                Localized::string("Switch_preferred_Account_subtitle2") + accountFullName(preferred.get())
          : Localized::string("Sync_newAccount_subTitle");
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<SyncChooser>(), title, message, nullptr, Localized::string("Common_proceed"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr<SyncChooser>(sharedAs<SyncChooser>()), kuid = chosen.kuid] {
        // The choice is stored even if the screen has gone by then; the weak pointer only decides
        // whether there is a stack to pop. The kuid is captured by value because the reference to
        // the chosen account need not outlast this call.
        PreferredSyncAccount::choose(kuid);
        const auto chooser = weak.lock();
        const auto stack = chooser ? chooser->navigationController() : nullptr;
        if (stack) stack->popViewController(true);
      },
      {});
}

}  // namespace keyvant
