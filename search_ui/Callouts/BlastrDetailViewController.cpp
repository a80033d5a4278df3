/*
 * Shows the details of one Blastr campaign as label and value rows, over a preview button when the
 * campaign has a preview. Loading the view builds the layout first, then either asks for the
 * record or, without a row, shows the error view. The reply becomes `resultDataPairs`, which the
 * table methods read, and the status is added from the tapped row because it does not come from
 * the record's fields. `blastrResultViewModal` has to be set before the view loads, since the
 * layout and the request both depend on it then.
 */
#include "search_ui/Callouts/BlastrDetailViewController.h"

#include <algorithm>

#include "platform/foundation/DateFormatter.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/StackView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/URLExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Property = BlastrCalloutRequest::Property;
using Blastr = I18NUtil::CalloutVC::Blastr;

constexpr const char* kPreviewScheme = "https://";

// Milliseconds since 1970 as the campaign's local time to the minute; a text that is no number is
// the time 0.
std::string campaignTime(const std::string& milliseconds) {
  // Whole-number division drops the fraction of a second: "1700000123456" becomes 1700000123
  // seconds and reaches the formatter as 1700000123000.
  const auto seconds = searchclient::Base10Integer::parse(milliseconds).value_or(0) / 1000;
  return DateUtils::cachedFormatter(BlastrDetailViewController::kTimeFormat)->string(seconds * 1000);
}

}  // namespace

void BlastrDetailViewController::configureFooterView() {
  const auto frame = footerLabel->frame();
  footerLabel->setFrame(ui::Rect(frame.origin.x, frame.origin.y, frame.width(), kFooterHeight));
  // The constraint gives the button its height inside the stack, which would otherwise be free to
  // stretch it to fill the space.
  footerLabel->heightAnchor().constraintEqualToConstant(kFooterHeight)->setActive(true);
  // Left on, the autoresizing mask would be turned into constraints of its own, which can conflict
  // with the fixed height.
  footerLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
  footerLabel->setTitle(Blastr::PreView_Campaign());
  footerLabel->setTitleColor(ui::Color::white());
  // Without a kit configuration the button keeps the background it already has.
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    footerLabel->setBackgroundColor(config->getSearchKitThemeColor());
  }
  footerLabel->addTarget(sharedAs<BlastrDetailViewController>(), &BlastrDetailViewController::showPreview,
                         ui::ControlEvent::touchUpInside);
}

void BlastrDetailViewController::configureTableView() {
  configureFooterView();
  tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  tableView->setUserInteractionEnabled(true);
  if (const auto nib = ui::Nib::named(KeyValueTableViewCell::kNibName)) {
    tableView->registerNib(*nib, KeyValueTableViewCell::kNibName);
  }
  if (const auto nib = ui::Nib::named(SalixCalloutHeaderCell::kNibName)) {
    tableView->registerHeaderFooterNib(*nib, SalixCalloutHeaderCell::kNibName);
  }
  stack_ = std::make_shared<ui::StackView>(view()->frame());
  stack_->setAxis(ui::StackView::Axis::vertical);
  stack_->setAlignment(ui::StackView::Alignment::fill);
  stack_->setDistribution(ui::StackView::Distribution::fill);
  stack_->addArrangedSubview(tableView);
  // Decided once, while the view loads: a campaign without a preview never gets the button into
  // the stack, and the rows take the whole height. `viewDidLayoutSubviews` later tells the two
  // cases apart by the button's superview.
  if (hasPreview()) stack_->addArrangedSubview(footerLabel);
  stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The stack has to be in the view before the loop adds its constraints, because a constraint can
  // only join views of one hierarchy. The four of them pin its edges to the view's with no margin.
  view()->addSubview(stack_);
  for (const auto attribute : {ui::LayoutAttribute::leading, ui::LayoutAttribute::trailing,
                               ui::LayoutAttribute::top, ui::LayoutAttribute::bottom}) {
    view()->addConstraint(std::make_shared<ui::LayoutConstraint>(stack_, attribute, ui::LayoutRelation::equal,
                                                                 view(), attribute, 1.0, 0.0));
  }
}

void BlastrDetailViewController::viewDidLoad() {
  AbstractCalloutViewController::viewDidLoad();
  showDisplayModeButton();
  activityIndicator = KOSActivityIndicatorView::make(ui::Rect{}, view());
  // Comes before the request, so that the nibs `cellForRow` dequeues from are registered by the
  // time rows arrive.
  configureTableView();
  // The more button is added only when there is a row to act on.
  if (blastrResultViewModal) {
    activityIndicator->startAnimating();
    searchAndLoadData();
    addRightNavigaitonButton(&BlastrDetailViewController::moreButtonPressedHandler);
  } else {
    showUnknownError();
    tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  }
}

void BlastrDetailViewController::viewWillAppear(bool animated) {
  AbstractCalloutViewController::viewWillAppear(animated);
  // Done at each appearance, because the bar belongs to the navigation controller and another of
  // its screens may have hidden it.
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  setTitle(BlastrCalloutRequest::screenTitle(blastrResultViewModal.get()));
}

// The stack fills the view: the rows over the button, which keeps its height.
void BlastrDetailViewController::viewDidLayoutSubviews() {
  AbstractCalloutViewController::viewDidLayoutSubviews();
  // A layout pass may come before `configureTableView` has made the stack.
  if (!stack_) return;
  const auto bounds = view()->bounds();
  stack_->setFrame(bounds);
  const bool button = footerLabel->superview() == stack_;
  // In a view 600 high with the button, the rows get 600 less `kFooterHeight` and the button
  // starts right where they end. The lower limit of 0 keeps the height from going negative in a
  // view shorter than the button.
  const double rows = std::max(0.0, bounds.height() - (button ? kFooterHeight : 0));
  // These frames are in the stack's own coordinates, so they start at 0 wherever the stack itself
  // lies.
  tableView->setFrame(ui::Rect(0, 0, bounds.width(), rows));
  if (button) footerLabel->setFrame(ui::Rect(0, rows, bounds.width(), kFooterHeight));
}

void BlastrDetailViewController::searchAndLoadData() {
  // `viewDidLoad` calls this only with a row. Any other call without one just stops the spinner
  // and leaves the error view as it is.
  if (!blastrResultViewModal) {
    if (activityIndicator) activityIndicator->stopAnimating();
    return;
  }
  BlastrCalloutRequest::fetch(
      BlastrCalloutRequest::campaign(*blastrResultViewModal),
      [weak = std::weak_ptr(sharedAs<BlastrDetailViewController>())](
          std::optional<BlastrCalloutRequest::Fields> fields) {
        // The screen may have been closed while the request ran; its answer is then ignored.
        const auto self = weak.lock();
        if (!self) return;
        if (self->activityIndicator) self->activityIndicator->stopAnimating();
        if (!fields) {
          performUIUpdatesOnMain([weak] {
            const auto screen = weak.lock();
            if (!screen) return;
            screen->showUnknownError();
            screen->tableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
            screen->tableView->reloadData();
          });
          return;
        }
        auto rows = getKeyValuePairsFor(*fields);
        // Taking the smaller of 1 and the row count keeps the insert position within the list.
        // Subject and Reply_To become Subject, Status, Reply_To, while an empty list becomes
        // Status alone. A campaign without a status gets no such row.
        if (const auto status = self->blastrResultViewModal->getCampaignStatus()) {
          // Second, or first when the record gave no row.
          rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(1, rows.size())),
                      {Blastr::Status(), *status});
        }
        // The rows travel with the block and replace the old ones right before the reload, so the
        // table doesn't count one list and draw another.
        performUIUpdatesOnMain([weak, rows = std::move(rows)] {
          const auto screen = weak.lock();
          if (!screen) return;
          screen->resultDataPairs = rows;
          screen->tableView->setDelegate(screen);
          screen->tableView->setDataSource(screen);
          // A retry's rows take the place of the error view.
          screen->tableView->setBackgroundView(nullptr);
          screen->tableView->reloadData();
        });
      });
}

std::vector<DataLabelAndValue> BlastrDetailViewController::getKeyValuePairsFor(
    const BlastrCalloutRequest::Fields& calloutFeilds) {
  // The list sets the display order, and a property missing from the record is skipped. The two
  // times arrive as milliseconds and are turned into readable text; the other values are shown as
  // they came.
  return BlastrCalloutRequest::rows(calloutFeilds,
                                    {
                                        {Property::Email_Subject, Blastr::Subject()},
                                        {Property::Subject_A, Blastr::SubjectA()},
                                        {Property::Subject_B, Blastr::SubjectB()},
                                        {Property::Sender_Name, Blastr::Sender_Name()},
                                        {Property::Sender_Address, Blastr::Sender_Address()},
                                        {Property::Reply_To, Blastr::Reply_To()},
                                        {Property::Campaign_Create_Time, Blastr::Created_Time()},
                                        {Property::Last_Modified_time, Blastr::Last_Modified_Time()},
                                    },
                                    [](Property property, const std::string& text) {
                                      const bool time = property == Property::Campaign_Create_Time ||
                                                        property == Property::Last_Modified_time;
                                      return time ? campaignTime(text) : text;
                                    });
}

bool BlastrDetailViewController::hasPreview() const {
  // The row is tested first, because its preview text can't be read without one. The same answer
  // decides whether the button is laid out and whether a tap opens anything.
  return blastrResultViewModal && !blastrResultViewModal->getCampaignDetailPreview().empty();
}

void BlastrDetailViewController::showPreview() {
  if (!hasPreview()) return;
  // The scheme is put in front of the row's text, so that text is expected to start with the host.
  // If no URL can be made of the result, the tap does nothing.
  if (const auto url =
          platform::URL::make(kPreviewScheme + blastrResultViewModal->getCampaignDetailPreview())) {
    openInSafariExtension(*url);
  }
}

void BlastrDetailViewController::moreButtonPressedHandler(ui::BarButtonItem& sender) {
  // Passes on the results list and the tapped row's place in it, not this screen's own table,
  // whose rows are only the campaign's details.
  showCalloutQuickActions(searchclient::KSClientServiceNameConstants::Blastr, searchResultTableView,
                          resultCellIndexPath, sender);
}

void BlastrDetailViewController::showUnknownError() {
  TableViewHelper::SearchResultError(sharedAs<BlastrDetailViewController>(), SearchResultErrorType::unKnown);
}

int BlastrDetailViewController::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(resultDataPairs.size());
}

std::shared_ptr<ui::TableViewCell> BlastrDetailViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The cast turns a negative row into a very large number, so the one comparison rejects both
  // ends. This table has a single section; any other gets a plain cell.
  if (indexPath.section != 0 || row >= resultDataPairs.size()) return std::make_shared<ui::TableViewCell>();
  const auto cell = std::dynamic_pointer_cast<KeyValueTableViewCell>(
      tableView.dequeueReusableCell(KeyValueTableViewCell::kNibName));
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // Through the row's key value, which makes the sender's and reply-to addresses mail links.
  cell->setKeyValue(resultDataPairs[row]);
  return cell;
}

double BlastrDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

double BlastrDetailViewController::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  // Used for rows not yet measured, until their automatic height is known.
  return kEstimatedRowHeight;
}

}  // namespace searchkit
