#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Settings/SearchSettingsCellDataModal.h"
#include "search_ui/Settings/SearchSettingsSections.h"
#include "search_ui/Settings/ToggleSettingsTableViewCellDelegate.h"
#include "search_ui/WidgetData/WidgetDataFailure.h"

namespace platform::ui {
class AlertController;
}

namespace searchkit {

class DataSyncingCell;

// The search settings: four sections of two rows each that open the order editor, the default
// chooser and the recent and saved search managers, start a manual download of the widget data or
// the contacts, and switch highlighting and pull to refresh, all for the signed-in user. On a pad
// beside the results its rows open their screens in the split view's detail column. Main queue.
class SearchSettingsViewController : public KSTableViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public platform::ui::GestureRecognizerDelegate,
                                     public ToggleSettingsTableViewCellDelegate {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_SearchSettingsViewController";
  static constexpr double kHeaderHeight = 35;
  static constexpr double kHeaderFontSize = 13;
  static constexpr const char* kWidgetSyncInProgress = "Widget Sync is Already in Progress";
  static constexpr const char* kContactSyncInProgress = "Contact Sync is Already in Progress";
  static constexpr const char* kDataSyncFailed = WidgetDataFailure::kFailedText;
  static constexpr const char* kContactsSyncFailed = "Contacts sync failed";

  // Adds the screen's storyboard and its rows' nibs to the kit's.
  static void registerStoryboard();
  // The storyboard's initial screen; none when it cannot be loaded or is no settings screen.
  static std::shared_ptr<SearchSettingsViewController> vcInstanceFromStoryboard();

  SearchSettingsViewController();

  std::map<SearchSettingsSections, std::vector<std::shared_ptr<SearchSettingsCellDataModal>>>
      tableViewDataSource;
  std::vector<SearchSettingsSections> tableViewSectionOrder;
  // The last sync confirmation shown, and the progress dialog of a widget-data sync.
  std::shared_ptr<platform::ui::AlertController> alertView;
  std::shared_ptr<platform::ui::AlertController> syncingDialogAlert;

  // On a pad beside the results, unless the app shares the screen: App Order selected and opened.
  virtual void selectDefaultItem();
  virtual void addBackButton();
  // Pops the host's top screen.
  virtual void didPressBackButton();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForHeader(platform::ui::TableView&, int) override { return kHeaderHeight; }
  double heightForFooter(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

  bool shouldBeRequiredToFailBy(platform::ui::GestureRecognizer&, platform::ui::GestureRecognizer&) override {
    return true;
  }

  void valueChanged(ToggleSettingsTableViewCell& cell) override;

  // The ends of this screen's own downloads, on the main queue: rows, dialogs and snackbars.
  void widgetDataDownloadCompleted(bool succeeded);
  void contactsDownloadCompleted(bool succeeded);

  // Whether the screen stands in a split view whose primary column's stack holds the results.
  bool isPresentedFromSearchResultVC() const;

 private:
  void generateSearchSettingDataSource();
  std::shared_ptr<SearchSettingsCellDataModal> rowModel(const platform::ui::IndexPath& indexPath) const;
  bool standsBesideResultsOnPad() const;
  void open(const std::shared_ptr<platform::ui::ViewController>& screen);
  void showAlertViewWith(SearchSettingsFeildType dataSyncType, const platform::ui::IndexPath& indexPath);
  void confirmWidgetSync();
  void confirmContactsSync(const platform::ui::IndexPath& indexPath);
  // The end of this screen's own download of the kind, observed once; on the main queue.
  void observeEnd(std::optional<platform::NotificationToken> SearchSettingsViewController::*slot,
                  const char* name, void (SearchSettingsViewController::*handler)(bool));
  // The visible sync row of `row` in the sync section.
  std::shared_ptr<DataSyncingCell> visibleSyncRow(int row);
  // The sync row's last-sync text, on screen and in the row's model.
  void showLastSynced(int row, const std::string& text);
  // A sync ends whatever shows: the dialog goes alone, and what came over it meanwhile stays.
  void dismissIfShown(const std::shared_ptr<platform::ui::AlertController>& dialog,
                      std::function<void()> completion = {});

  std::optional<platform::NotificationToken> widgetEnd_;
  std::optional<platform::NotificationToken> contactsEnd_;
  // The row whose spinner the running contacts sync started.
  std::weak_ptr<DataSyncingCell> contactsSpinnerRow_;
};

}  // namespace searchkit
