/*
 * Declares a table screen that is its own data source and delegate and can also receive the answer
 * of a bottom sheet. loadView creates the views and sets both weak references, after which the
 * table asks the overrides for row count, height and cells.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/PVBottomSheetDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Control;
class Label;
class TableView;
}  // namespace platform::ui

namespace keyvant {

// A small modal list of appearance options; choosing one announces "isReauth" and stores nothing.
class PVPersonaliseViewController : public platform::ui::ViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public PVBottomSheetDelegate {
 public:
  // In points, and the same for each row, since heightForRow ignores the index path.
  static constexpr double kRowHeight = 70;

  // Empty until loadView has run, and weak afterwards, so lock it and check the result before use.
  std::weak_ptr<platform::ui::TableView> tableOptions;
  std::weak_ptr<platform::ui::Label> labelTitle;
  // Shown as they stand, in every language.
  const std::vector<std::string> arrayRows{"Themes"};

  void loadView() override;
  void close(platform::ui::Control& sender);

  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

  // Closes the sheet and reloads the table; the index is accepted for the interface but not used.
  void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) override;
};

}  // namespace keyvant
