#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

class TableViewController;

// The results screen's actions beyond one table: the more-options sheet (save the search, a new
// search, the settings), the save-search dialog and the back action. Main queue only.
class ResultVCUseCases {
 public:
  static ResultVCUseCases& sharedInstance();
  // Forgets the last sheet, for tests.
  static void reset() { sharedInstance().alertController.reset(); }

  // The sheet, pointing at the tapped bar item where it shows as a popover.
  void moreActions(const std::shared_ptr<platform::ui::ViewController>& fromVC,
                   const std::shared_ptr<TableViewController>& currentTableView,
                   const std::shared_ptr<platform::ui::BarButtonItem>& senderView);
  // Clears the search state and returns to the host screen.
  void backPress(const std::shared_ptr<platform::ui::ViewController>& fromVC);

  // The current search's query, mention and the service's filters as compact JSON.
  std::string getQueryStateJSON(const std::string& currentServiceName);
  // The user's saved searches of that name, letter case aside; none, logged and told, when the
  // store cannot be read.
  std::vector<std::shared_ptr<platform::objectstore::ManagedObject>> fetchRecordsForEntity(
      const std::string& entityName, std::int64_t accountKUID, const std::string& savedSearchName,
      platform::objectstore::ManagedObjectContext& inManagedObjectContext);

  // The sheet last built.
  std::shared_ptr<platform::ui::AlertController> alertController;

 private:
  // `typedName` fills the field when the dialog comes back after a snackbar.
  void showSaveDialog(const std::shared_ptr<platform::ui::ViewController>& fromVC,
                      const std::shared_ptr<TableViewController>& currentTableView, const std::string& typedName = {});
  void save(const std::shared_ptr<platform::ui::AlertController>& dialog,
            const std::shared_ptr<platform::ui::ViewController>& fromVC,
            const std::shared_ptr<TableViewController>& currentTableView);
  void newSearch();
  void openSettings();
};

}  // namespace searchkit
