/*
 * Loads a mailing list's counts and shows them on a single card, in a table that this object
 * serves as both delegate and data source. viewDidLoad sets the table up before it asks for the
 * record, so the nibs are registered by the time an answer reloads it. The answer becomes label
 * and value rows, which go into resultDataPairs on the main thread together with numberOfCardRows,
 * ahead of the reload; the table callbacks read those two fields. A failed request sets the row
 * count to 0 and brings up the error view.
 */
#include "search_ui/Callouts/BlastrListViewCallout.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "search_ui/Callouts/BlastrListCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Property = BlastrCalloutRequest::Property;
using Blastr = I18NUtil::CalloutVC::Blastr;

// The leading blanks are part of the text and set the title in from the label's edge.
constexpr const char* kListHeaderTitle = "   List Detail";

}  // namespace

BlastrListViewCallout::BlastrListViewCallout()
    : titleNameValue(I18NUtil::ResultVC::SearchResultCell::NoTitle()) {}

void BlastrListViewCallout::viewDidLoad() {
  AbstractCalloutTableViewController::viewDidLoad();
  showDisplayModeButton();
  configureTableView();
  if (blastrResultViewModal) {
    // numberOfCardRows starts at 1, so until the answer arrives a new card stands in the table
    // with kNoCount as its values.
    searchAndLoadData();
  } else {
    showUnknownError();
    tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  }
}

void BlastrListViewCallout::viewWillAppear(bool animated) {
  AbstractCalloutTableViewController::viewWillAppear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  // The row model may be null here, as viewDidLoad allows for a screen without one, so screenTitle
  // is handed a pointer and has to cope with null.
  setTitle(BlastrCalloutRequest::screenTitle(blastrResultViewModal.get()));
}

void BlastrListViewCallout::configureTableView() {
  const auto table = tableView();
  table->setDelegate(sharedAs<BlastrListViewCallout>());
  table->setDataSource(sharedAs<BlastrListViewCallout>());
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setUserInteractionEnabled(true);
  // The nib is registered under the same name that viewForHeader later dequeues by; the card's nib
  // below follows the same rule with cellForRow. A nib that isn't found is passed over.
  if (const auto nib = ui::Nib::named(SalixCalloutHeaderCell::kNibName)) {
    table->registerHeaderFooterNib(*nib, SalixCalloutHeaderCell::kNibName);
  }
  if (const auto nib = ui::Nib::named(BlastrListCell::kNibName))
    table->registerNib(*nib, BlastrListCell::kNibName);
}

void BlastrListViewCallout::searchAndLoadData() {
  if (!blastrResultViewModal) return;
  // The callback holds the screen weakly, so a pending request doesn't keep it alive; an answer
  // that comes after the screen has gone is dropped at the lock.
  BlastrCalloutRequest::fetch(BlastrCalloutRequest::subscriberOrList(*blastrResultViewModal),
                              [weak = std::weak_ptr(sharedAs<BlastrListViewCallout>())](
                                  std::optional<BlastrCalloutRequest::Fields> fields) {
                                if (!fields) {
                                  performUIUpdatesOnMain([weak] {
                                    const auto self = weak.lock();
                                    if (!self) return;
                                    // Has to precede reloadData: numberOfRows and heightForHeader
                                    // read this count, and 0 takes away both the card and its
                                    // header so that the error view stands alone. resultDataPairs
                                    // keeps its old rows, which no cell reads meanwhile.
                                    self->numberOfCardRows = 0;
                                    self->showUnknownError();
                                    self->tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
                                    self->tableView()->reloadData();
                                  });
                                  return;
                                }
                                // The rows are built before the switch to the main thread and
                                // carried over by value, because fields ends with this callback.
                                // getKeyValuePairsFor is static, so the screen isn't touched until
                                // it has been locked.
                                performUIUpdatesOnMain([weak, rows = getKeyValuePairsFor(*fields)] {
                                  const auto self = weak.lock();
                                  if (!self) return;
                                  self->resultDataPairs = rows;
                                  // Brings the card back after a failure had set the count to 0.
                                  self->numberOfCardRows = 1;
                                  // A retry's rows take the place of the error view.
                                  self->tableView()->setBackgroundView(nullptr);
                                  self->tableView()->reloadData();
                                });
                              });
}

std::vector<DataLabelAndValue> BlastrListViewCallout::getKeyValuePairsFor(
    const BlastrCalloutRequest::Fields& calloutFeilds) {
  // The order of these pairs doesn't decide where a count appears on the card, since cellForRow
  // places values by label. The labels must therefore come from the same Blastr functions that it
  // compares with.
  return BlastrCalloutRequest::rows(
      calloutFeilds, {
                         {Property::No_Of_Active_Contacts, Blastr::No_Of_Active_Contacts()},
                         {Property::No_Of_Unsubscribers, Blastr::No_Of_Unsubscribers()},
                         {Property::No_Of_Campaigns_Sent_Count, Blastr::No_Of_Campaigns_Sent_Count()},
                         {Property::No_Of_Bounces, Blastr::No_Of_Bounces()},
                     });
}

void BlastrListViewCallout::showUnknownError() {
  TableViewHelper::SearchResultError(sharedAs<BlastrListViewCallout>(), SearchResultErrorType::unKnown);
}

int BlastrListViewCallout::numberOfRows(ui::TableView&, int) { return numberOfCardRows; }

std::shared_ptr<ui::TableViewCell> BlastrListViewCallout::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
  if (indexPath.section != 0) return std::make_shared<ui::TableViewCell>();
  const auto cell = tableView.dequeueReusableCell(BlastrListCell::kNibName);
  const auto card = std::dynamic_pointer_cast<BlastrListCell>(cell);
  // Without a card there is still a cell to return: whatever was dequeued, or else a plain empty
  // one.
  if (!card) return cell ? cell : std::make_shared<ui::TableViewCell>();
  card->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  // Counts the record lacks keep what the card showed.
  const std::vector<std::pair<std::string, std::weak_ptr<KSTitleLabel>>> values = {
      {Blastr::No_Of_Active_Contacts(), card->contactsLabelValue},
      {Blastr::No_Of_Campaigns_Sent_Count(), card->CampaignsValueLabel},
      {Blastr::No_Of_Unsubscribers(), card->SubScriberValueLabel},
      {Blastr::No_Of_Bounces(), card->BounceValueLabel},
  };
  // Matches each row to its value label by text. A row with the bounces label and the value "7"
  // passes the first three entries and sets "7" on BounceValueLabel; a row whose label matches
  // none changes nothing.
  for (const auto& row : resultDataPairs) {
    for (const auto& [label, value] : values) {
      if (row.dataLabel != label) continue;
      if (const auto shown = value.lock()) shown->setText(row.dataValue);
      break;
    }
  }
  return card;
}

double BlastrListViewCallout::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::shared_ptr<ui::View> BlastrListViewCallout::viewForHeader(ui::TableView& tableView, int) {
  const auto header = tableView.dequeueReusableHeaderFooterView(SalixCalloutHeaderCell::kNibName);
  // If the dequeued view is null or of another type, the cast gives null, the lock fails and the
  // styling is skipped; the header is returned as it was dequeued.
  performUIUpdatesOnMain([weak = std::weak_ptr(std::dynamic_pointer_cast<SalixCalloutHeaderCell>(header))] {
    const auto shown = weak.lock();
    if (!shown) return;
    shown->contentView()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    if (const auto line = shown->separatorLine.lock()) line->setBackgroundColor(ui::Color::clear());
    if (const auto title = shown->salixTitle.lock()) {
      title->setText(kListHeaderTitle);
      title->setBackgroundColor(ui::Color::clear());
      // A throwaway label is made just to read its text colour, so the title matches the key
      // labels on the card.
      title->setTextColor(KSLabel::make<KSLargeSubtitleLabel>()->textColor());
    }
    if (const auto icon = shown->salixModuleImageView.lock()) icon->setHidden(true);
  });
  return header;
}

// With no rows the height is 0, so the title doesn't stay above the error view.
double BlastrListViewCallout::heightForHeader(ui::TableView&, int) {
  return numberOfCardRows != 0 ? kHeaderHeight : 0;
}

}  // namespace searchkit
