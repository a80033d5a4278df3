/*
 * Acts as data source and delegate of its table and as delegate of its rows, so table questions
 * and switch flips all arrive at one object. Section numbers double as indexes into
 * permissionList_, so the cell and footer methods need a section below the list's size. loadView
 * makes the table that viewDidLoad sets up, so it has to run first.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KAnalytics/iOS/KAPIIMTableViewCellDelegate.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class BarButtonItem;
class Font;
class TableView;
}

namespace kanalytics {

class KASettingsTheme;
class KATheme;

// The privacy settings screen: the current user's switches for usage tracking, crash reports and,
// when someone is signed in and one of those two is on, personal data, one section each with its
// footer. Each change goes to the engine; the screen follows its own changes after loading.
class KAnalyticsPIIManagerController : public platform::ui::ViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate,
                                       public KAPIIMTableViewCellDelegate {
 public:
  static constexpr const char* kStoryboard = "KAStoryboard";
  static constexpr const char* kSceneIdentifier = "pIIManagerController";
  static constexpr double kFooterMargin = 20;
  static constexpr double kFooterTextTop = 10;
  static constexpr double kFooterFontSize = 12;
  // In points, used when the theme gives no line spacing.
  static constexpr double kDefaultLineSpacing = 5;

  const std::vector<std::string>& permissionList() const { return permissionList_; }
  const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<platform::ui::BarButtonItem>& backBarButton() const { return backBarButton_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  // Drops the current entries and reads the engine again; needs the table from loadView.
  void reloadTable();

  int numberOfSections(platform::ui::TableView&) override;
  // One row per section, so each switch can have a footer of its own.
  int numberOfRows(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForFooter(platform::ui::TableView& table, int section) override;
  double heightForFooter(platform::ui::TableView& table, int section) override;

  void didChangeStatus(bool status, const std::string& forType) override;
  void ka_goback();

  std::string getFooterTextForSection(int section) const;
  static platform::ui::AttributedString getAttributedString(const std::string& text, const platform::ui::Font& font,
                                                            double lineSpace);
  static platform::ui::Rect getRectForString(const std::string& text, double width, const platform::ui::Font& font,
                                             double lineSpace);
  platform::ui::Font fontOfSize(double size, platform::ui::FontWeight weight) const;
  static void setTitleTextAttributes(const platform::ui::TextAttributes& attributes,
                                     platform::ui::BarButtonItem& forButton);

 private:
  platform::ui::Font footerFont() const;
  double lineSpacing() const;
  // Where the entry of `kind` ("tracking", "sendcrash", "personalized") stands, or -1.
  int entryIndex(const std::string& kind) const;
  void applyNavigationTheme();

  // One entry per section, in section order. After any change to its size the table needs a reload
  // or a matching insertion or deletion.
  std::vector<std::string> permissionList_;
  // Empty until the first flip, then the last known tracking entry, which decides with
  // crashPermissionStatus_ whether personal data is shown.
  std::string trackPermissionStatus_;
  // Set by reloadTable when the section is shown, otherwise at the first flip. It outlives the
  // section, so the section returns with its last state.
  std::string piiPermissionStatus_;
  std::string crashPermissionStatus_;
  // Null unless the settings theme supplies a back button.
  std::shared_ptr<platform::ui::BarButtonItem> backBarButton_;
  std::shared_ptr<KATheme> theme_;
  // May be null; the code tests it before each use and falls back to default fonts, spacing and
  // colors.
  std::shared_ptr<KASettingsTheme> settingsTheme_;
  std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace kanalytics
