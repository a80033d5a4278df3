/*
 * Presents one search result again in an action sheet and opens it when the copy is tapped. The
 * constructor takes the current model from the shared quickActionDataModel slot, viewDidLoad makes
 * the sheet the data source and delegate of its own table, and from then on the table asks for the
 * cell and reports its size. The cell and the tap both read dataModel_, so putting another model
 * in the slot does not change a sheet already made.
 */
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"

#include "platform/ui/Nib.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Views/QuickActions/newQuickActionCell.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kBackgroundViewAlpha = 0.7;

}  // namespace

// The slot has to hold the pressed row's model before the sheet is made, because the pointer is
// copied here once and not refreshed later.
newLongPressAlertView::newLongPressAlertView(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             ui::AlertControllerStyle style)
    : KSAlertViewController(std::move(title), std::move(message), style),
      tableViewController(std::make_shared<ui::TableViewController>(ui::TableViewStyle::plain)),
      dataModel_(quickActionDataModel) {
  popoverPresentationController().permittedArrowDirections = ui::PopoverArrowDirection::any;
  setContentViewController(tableViewController);
}

newLongPressAlertView::~newLongPressAlertView() {
  contentSizeObservation_.invalidate();
  if (quickActionDataModel == dataModel_) quickActionDataModel = std::make_shared<QuicActionDataModel>();
}

void newLongPressAlertView::viewDidLoad() {
  KSAlertViewController::viewDidLoad();
  const auto table = tableViewController->tableView();
  const auto self = sharedAs<newLongPressAlertView>();
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  // The callback holds the sheet weakly; a strong pointer would have the sheet's own table keep
  // the sheet alive, and the destructor that ends the observation would not run.
  contentSizeObservation_ =
      table->observeContentSize([weak = std::weak_ptr<newLongPressAlertView>(self)](ui::Size size) {
        if (const auto sheet = weak.lock()) sheet->contentSizeChanged(size);
      });
  table->setAllowsMultipleSelection(true);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setBounces(false);
  table->setBackgroundColor(ColorConstants::ResultVC::LongPressAlertMetaView::BackgroundColor());
  if (const auto& background = table->backgroundView()) background->setAlpha(kBackgroundViewAlpha);
  for (const auto* name : {SearchResultCell::kNibName, newQuickActionCell::kNibName}) {
    // A name for which no nib is found is skipped.
    if (const auto nib = ui::Nib::named(name)) table->registerNib(*nib, name);
  }
}

void newLongPressAlertView::contentSizeChanged(ui::Size size) {
  setPreferredContentSize(size);
  tableViewController->setPreferredContentSize(size);
}

std::shared_ptr<ui::TableViewCell> newLongPressAlertView::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath&) {
  // The copy shows no highlighted words; the presenter puts the setting back once the sheet shows.
  KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(false);
  // The index path argument is ignored because the table has one row; the row to copy is the one
  // given by the model's own indexPath.
  const auto& model = *dataModel_;
  const auto cell = rowCopyCell(
      tableView, model.serviceName, model.indexPath,
      SearchResultCellDataModalUtil::getSearchCellData(model.serviceName, model.searchCellResultModel));
  cell->setSelectedBackgroundView(nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
  cell->setBackgroundColor(ColorConstants::ResultVC::LongPressAlertMetaView::BackgroundColor());
  return cell;
}

void newLongPressAlertView::didSelectRow(ui::TableView&, const ui::IndexPath&) {
  // The model is captured by value so it outlives the sheet, and the tap is sent from the
  // completion, after the dismissal; a list that is gone by then is skipped.
  dismiss(true, [model = dataModel_] {
    if (const auto list = model->tableVC.lock()) list->tapRow(model->indexPath);
  });
}

}  // namespace searchkit
