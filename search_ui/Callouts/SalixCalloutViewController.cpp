/*
 * Loads one Salix record and serves it to its own table as both data source and delegate.
 * viewDidLoad prepares the table, then searchAndLoadData empties the two pair lists through
 * showLoading and sends the request. The reply is moved to the main queue, where showRecord takes
 * the title key, fills the lists through appendLater and reloads the table. The row methods work
 * out counts and positions from those two lists, so both must be filled before the reload.
 * Clearing, appending and reloading all go through performUIUpdatesOnMain, which keeps them in
 * that order.
 */
#include "search_ui/Callouts/SalixCalloutViewController.h"

#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/SplitViewController.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Callout/CalloutError.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/SalixCallout.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutBussinessCardCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {

namespace ui = platform::ui;
using Params = searchclient::CalloutRequestParams;

// The title starts as the "no title" text and keeps it until appendLater meets a field whose label
// equals titleNameKey.
SalixCalloutViewController::SalixCalloutViewController()
    : titleNameValue(I18NUtil::ResultVC::SearchResultCell::NoTitle()) {}

std::shared_ptr<SalixCalloutViewController> SalixCalloutViewController::vcInstanceFromStoryboard() {
  return CalloutStoryboards::sharedScene<SalixCalloutViewController>(kClassName);
}

void SalixCalloutViewController::viewDidLoad() {
  AbstractCalloutTableViewController::viewDidLoad();
  showDisplayModeButton();
  // The table needs its data source and nibs before the load starts, because showLoading already
  // reloads it and puts a background behind it.
  configureTableView();
  searchAndLoadData();
}

void SalixCalloutViewController::viewWillAppear(bool animated) {
  AbstractCalloutTableViewController::viewWillAppear(animated);
  // The bar is brought back on each appearance, since the more button added below sits in it.
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  addRightNavigaitonButton(&SalixCalloutViewController::moreButtonPressedHandler);
}

void SalixCalloutViewController::configureTableView() {
  const auto table = tableView();
  table->setDelegate(sharedAs<SalixCalloutViewController>());
  table->setDataSource(sharedAs<SalixCalloutViewController>());
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setUserInteractionEnabled(true);
  // Each nib is registered with its own name as the reuse identifier, the same name cellForRow
  // dequeues by. A new kind of row has to be added to this list as well as to cellForRow. A nib
  // that can't be found is skipped.
  for (const char* name : {KeyValueTableViewCell::kNibName, SeparatorLineCell::kNibName,
                           SalixCalloutBussinessCardCell::kNibName}) {
    if (const auto nib = ui::Nib::named(name)) table->registerNib(*nib, name);
  }
  if (const auto nib = ui::Nib::named(SalixCalloutHeaderCell::kNibName)) {
    table->registerHeaderFooterNib(*nib, SalixCalloutHeaderCell::kNibName);
  }
}

void SalixCalloutViewController::searchAndLoadData() {
  // Without the result there is no record to ask for.
  if (!salixResult) {
    showUnknownError();
    return;
  }
  // The old rows go before the request is sent, so a reply can't be appended to the rows of an
  // earlier load.
  showLoading();
  Params::SalixCalloutRequestParamsBuilder builder;
  builder.setSalixEntityID(salixResult->getEntityID()).setSalixModule(salixResult->getModuleName());
  // The position is sent as 0 whatever row the card was opened from; resultCellIndexPath plays no
  // part in the request.
  builder.setClickPostion(0);
  // The callback holds the card weakly, so a pending request doesn't keep a closed card alive. The
  // module and the user are copied now, because the reply has to be read against what was asked
  // for, even if salixResult or the signed-in user changes meanwhile.
  searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI()->fetchCalloutData(
      builder.build(), [weak = weakSelf(), module = salixResult->getModuleName(), user = RequestUser::current()](
                           std::shared_ptr<searchclient::CalloutResponse> response,
                           std::optional<searchclient::CalloutError> error) {
        performUIUpdatesOnMain([weak, module, user, response, error] {
          // Shown to the user it was asked for alone: after a switch or a sign-out it is dropped.
          const auto self = weak.lock();
          if (self && user.isStillCurrent()) self->showRecord(module, response, error);
        });
      });
}

void SalixCalloutViewController::showRecord(const std::string& module,
                                            const std::shared_ptr<searchclient::CalloutResponse>& response,
                                            const std::optional<searchclient::CalloutError>& error) {
  // An error, an absent response and callout data of another type all end as a null record and the
  // same error view. The pointer reaches into the response, so it is good only while the response
  // lives; nothing queued below captures it.
  const auto* record =
      error || !response ? nullptr : dynamic_cast<const searchclient::SalixCallout*>(&response->getCalloutData());
  if (!record) return showUnknownError();
  // The key has to be set before the first append, because appendLater compares each label with it
  // to find the title.
  titleNameKey = searchclient::SalixCallout::getTitleFieldName(module);
  for (const auto& field : record->impFields) {
    appendLater(&SalixCalloutViewController::bussinessCardDataPairs, {field.displayLabel, field.displayValue});
  }
  for (const auto& field : record->extraFields) {
    appendLater(&SalixCalloutViewController::resultDataPairs, {field.displayLabel, field.displayValue});
  }
  // The reload takes the same route to the main queue as the appends above, so it comes after them
  // and the table counts the complete lists.
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto shown = weak.lock();
    if (!shown) return;
    if (shown->activityIndicator) shown->activityIndicator->stopAnimating();
    shown->tableView()->reloadData();
  });
}

// Clearing and reloading happen in one step, so the table doesn't ask for a row that has just been
// removed from the lists.
void SalixCalloutViewController::showLoading() {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self) return;
    self->bussinessCardDataPairs.clear();
    self->resultDataPairs.clear();
    const auto table = self->tableView();
    table->reloadData();
    auto background = std::make_shared<ui::View>(ui::Rect({0, 0}, table->frame().size));
    background->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
    // One step below the table's own z position keeps the background, and the indicator inside it,
    // behind the rows.
    background->layer().zPosition = table->layer().zPosition - 1;
    table->setBackgroundView(background);
    background->setFrame(table->frame());
    self->activityIndicator = KOSActivityIndicatorView::make(ui::Rect{}, background);
    self->activityIndicator->startAnimating();
  });
}

// Shared by a load without a result and by a reply that holds no usable record.
void SalixCalloutViewController::showUnknownError() {
  TableViewHelper::SearchResultError(sharedAs<SalixCalloutViewController>(), SearchResultErrorType::unKnown);
}

// The member pointer picks the list to fill, so both kinds of field share this code and the title
// may come from either. With the key "Subject", a field labelled "Subject" with the value "Lost
// badge" makes "Lost badge" the title and still gets its own row. If several labels match, the
// last one wins.
void SalixCalloutViewController::appendLater(
    std::vector<DataLabelAndValue> SalixCalloutViewController::*pairs, DataLabelAndValue pair) {
  performUIUpdatesOnMain([weak = weakSelf(), pairs, pair = std::move(pair)] {
    const auto self = weak.lock();
    if (!self) return;
    if (pair.dataLabel == self->titleNameKey) self->titleNameValue = pair.dataValue;
    ((*self).*pairs).push_back(pair);
  });
}

void SalixCalloutViewController::moreButtonPressedHandler(ui::BarButtonItem& sender) {
  showCalloutQuickActions(searchclient::KSClientServiceNameConstants::Salix, searchResultTableView,
                          resultCellIndexPath, sender);
}

int SalixCalloutViewController::numberOfRows(ui::TableView&, int) {
  if (bussinessCardDataPairs.empty() && resultDataPairs.empty()) return 0;
  // The extra row is the separator. Three card pairs and five others give 3 + 5 + 1 = 9 rows: 0 to
  // 2 are cards, 3 is the separator and 4 to 8 are the others. With both lists empty there is no
  // separator either.
  return static_cast<int>(bussinessCardDataPairs.size() + resultDataPairs.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> SalixCalloutViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
  const auto cards = static_cast<int>(bussinessCardDataPairs.size());
  const auto row = indexPath.row;
  std::shared_ptr<ui::TableViewCell> cell;
  if (row < cards) {
    cell = tableView.dequeueReusableCell(SalixCalloutBussinessCardCell::kNibName, indexPath);
    if (const auto card = std::dynamic_pointer_cast<SalixCalloutBussinessCardCell>(cell)) {
      const auto& pair = bussinessCardDataPairs[static_cast<std::size_t>(row)];
      if (const auto name = card->nameLabel.lock()) name->setText(pair.dataLabel);
      if (const auto value = card->valueLabel.lock()) value->setText(pair.dataValue);
    }
  } else if (row == cards) {
    cell = tableView.dequeueReusableCell(SeparatorLineCell::kNibName, indexPath);
  } else if (!resultDataPairs.empty()) {
    cell = tableView.dequeueReusableCell(KeyValueTableViewCell::kNibName, indexPath);
    // Skips the card rows and the separator: with three cards, row 4 becomes 4 - 3 - 1 = 0, the
    // first of the other pairs.
    const auto detail = static_cast<std::size_t>(row - cards - 1);
    const auto keyValue = std::dynamic_pointer_cast<KeyValueTableViewCell>(cell);
    if (keyValue && detail < resultDataPairs.size()) {
      if (const auto label = keyValue->dataLabel.lock()) label->setText(resultDataPairs[detail].dataLabel);
      if (const auto value = keyValue->dataValue.lock()) value->setText(resultDataPairs[detail].dataValue);
    }
  }
  // The table is given a cell in every case, so a row without a matching cell comes out blank
  // instead of null.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

double SalixCalloutViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  // Lets the table size each row from its content, so a long value can take the height it needs.
  return ui::TableView::kAutomaticDimension;
}

double SalixCalloutViewController::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

std::shared_ptr<ui::View> SalixCalloutViewController::viewForHeader(ui::TableView& tableView, int) {
  // While there are no rows the header stays blank; otherwise the "no title" text would show
  // during loading.
  if (bussinessCardDataPairs.empty() && resultDataPairs.empty()) return std::make_shared<ui::View>();
  const auto header = std::dynamic_pointer_cast<SalixCalloutHeaderCell>(
      tableView.dequeueReusableHeaderFooterView(SalixCalloutHeaderCell::kNibName));
  if (!header) return std::make_shared<ui::View>();
  if (const auto title = header->salixTitle.lock()) {
    title->setText(titleNameValue);
    title->setBackgroundColor(ColorConstants::CalloutVC::HeaderView::BackgroundColor());
  }
  const auto icon = header->salixModuleImageView.lock();
  if (icon && salixResult) {
    const auto size = icon->frame().size;
    icon->addSubview(createCircularImageViewWithInsetWithoutBorder(
        ResultIconUtils::getIconForSalixResult(*salixResult), std::nullopt, kModuleIconInset, size.width,
        size.height));
  }
  return header;
}

// The height is the same with or without rows, so the header's space is reserved while the record
// loads.
double SalixCalloutViewController::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

}  // namespace searchkit
