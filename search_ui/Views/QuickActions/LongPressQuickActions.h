#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "search_ui/QuickActions/QuicActionDataModel.h"

namespace searchkit {

class KSAlertViewController;
class TableViewController;

// The in-place quick-action bar of a long-pressed row: a round button per action of the row, a
// more-options sheet of the row's service, and an expand button that shows the row cell's text in
// full. Main thread.
class LongPressQuickActions : public platform::ui::View,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* cellID = "QuickActionOptionCell";
  static constexpr double kIconSide = 60;
  static constexpr double kIconInset = 16;

  // The row's actions come from the catalogue, for the row's service on `current_Table`.
  LongPressQuickActions(platform::ui::Rect frame, platform::ui::IndexPath indexPath,
                        const std::shared_ptr<TableViewController>& current_Table);

  // Made on first use.
  const std::shared_ptr<platform::ui::CollectionView>& collectionView();
  // How far the bar was lifted by the last expansion.
  double diff = 0;
  platform::ui::IndexPath indexPath;
  std::string selectedResultCellServiceName;
  std::string tableServiceName;
  std::weak_ptr<TableViewController> currentTableViewController;
  std::shared_ptr<QuicActionDataModel> quickActionData;
  // The next expand press enlarges.
  bool isExpanded = true;

  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  // Square, as tall as the bar's collection.
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;

  // The button's action, as a tap on it runs it.
  void perform(QuickActions action);
  // The row's service actions and cancel, from the results list (a popover on the row's cell while
  // it shows); the overlay goes right after.
  std::shared_ptr<KSAlertViewController> showMoreOptions();
  // Expands the row cell to 4 title and 2 subtitle lines, lifting it and the bar by what passes the
  // screen's bottom; or collapses both back.
  void expandOrCollapse();
  // The height of a label's lines beyond its first, up to `lines` in all; never below 0. The text
  // is measured with highlighting only when asked to and the user's highlighting is on.
  static double extraHeight(const platform::ui::Label& label, int lines, bool withHighlighting);

 private:
  // Whether a tap on the button runs something; other buttons get neither icon nor tap.
  static bool hasHandler(QuickActions action);
  // The results list's removal of the overlay.
  void removeOverlay();
  // The bar as its screen's view holds it; a fresh view when none is found.
  std::shared_ptr<platform::ui::View> barView();
  void addServiceActions(KSAlertViewController& sheet);

  std::shared_ptr<platform::ui::CollectionView> collectionView_;
};

}  // namespace searchkit
