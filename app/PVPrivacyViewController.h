/*
 * Declares a settings screen that pairs a table of links with three switches placed outside that
 * table. The table draws on arrayRows through the data source overrides, while the switches report
 * to their own handlers. Views are held weakly and set in loadView, so they are empty before it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Control;
class Label;
class Switch;
class TableView;
}  // namespace platform::ui

namespace keyvant {

// The privacy screen of the settings tab: the terms and privacy pages, and the analytics SDK's
// three consents for the current user, which the SDK alone keeps.
class PVPrivacyViewController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cell";
  // Together with kHeaderHeight this also fixes the table's frame in placeForWidth, so a change
  // here moves the consent lines too.
  static constexpr double kRowHeight = 64;
  static constexpr double kHeaderHeight = 12;

  // Holds one text per section. It is filled in viewDidLoad, and until then the table has no
  // sections.
  std::vector<std::string> arrayRows;
  std::weak_ptr<platform::ui::TableView> tableView;
  std::weak_ptr<platform::ui::Label> labelAnalytics;
  std::weak_ptr<platform::ui::Label> labelAllowStats;
  std::weak_ptr<platform::ui::Label> labelAllowEmail;
  std::weak_ptr<platform::ui::Label> labelAllowCrashReport;
  // Its position is a view of the SDK's setting, not a stored value of this class.
  std::weak_ptr<platform::ui::Switch> switchStats;
  std::weak_ptr<platform::ui::Switch> switchCrash;
  std::weak_ptr<platform::ui::Switch> switchEmail;

  void loadView() override;
  void viewDidLoad() override;
  // Places everything again for the current width, since the width at load time may not be the
  // final one.
  void viewDidLayoutSubviews() override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& table, int section) override;
  double heightForHeader(platform::ui::TableView&, int) override { return kHeaderHeight; }
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

  // The handlers take the switch as a plain control and read its new position from it.
  void switchTracking(platform::ui::Control& switchObject);
  void switchShareEmail(platform::ui::Control& switchObject);
  void switchSendCrash(platform::ui::Control& switchObject);

 private:
  // Lays the links and the consent lines out across `width`.
  void placeForWidth(double width);
};

}  // namespace keyvant
