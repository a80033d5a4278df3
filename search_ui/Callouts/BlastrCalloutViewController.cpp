/*
 * Shows one Blastr subscriber as a card whose fields are grouped into titled sections. Loading the
 * view prepares the table and starts the request; the reply goes through `getDataSource`, which
 * yields the sections for the table and the header rows for the button bar. The table methods then
 * read `blastrDataSource`, which holds only groups that have rows. A section doesn't record its
 * group, so its title is found again from the label of its first row. Work that waits for the main
 * queue or the reply holds the card weakly.
 */
#include "search_ui/Callouts/BlastrCalloutViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "search_ui/Callouts/CardViewCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/Settings/SettingsHeaderViewCell.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Property = BlastrCalloutViewController::Property;
using Blastr = I18NUtil::CalloutVC::Blastr;
using Staffa = I18NUtil::CalloutVC::Staffa;

constexpr const char* kHeaderIndent = "   ";
constexpr const char* kNameLabel = "name";
constexpr const char* kDesignationLabel = "designation";

// Points at one of the class's static lists, which live as long as the program. `getDataSource`
// recognises the contact group by this address, so a copy of the list with the same contents would
// not be taken for it.
struct Group {
  const std::vector<Property>* fields;
  const char* title;
};

// The card's groups in display order.
const std::vector<Group>& groups() {
  static const std::vector<Group> all = {
      {&BlastrCalloutViewController::companyInfoFields, "Company Information"},
      {&BlastrCalloutViewController::personalInfoFields, "Contact Information"},
      {&BlastrCalloutViewController::contactAdressFields, "Contact Address"},
      {&BlastrCalloutViewController::blastrDetailsFields, "Campaign Information"},
      {&BlastrCalloutViewController::socialMediaFields, "Social Profile"},
  };
  return all;
}

bool holds(const std::vector<Property>& fields, Property property) {
  return std::find(fields.begin(), fields.end(), property) != fields.end();
}

}  // namespace

const std::vector<Property> BlastrCalloutViewController::companyInfoFields = {Property::Company_Name,
                                                                              Property::Job_Title};
const std::vector<Property> BlastrCalloutViewController::personalInfoFields = {
    Property::Secondary_Email, Property::Mobile, Property::Phone};
const std::vector<Property> BlastrCalloutViewController::contactAdressFields = {
    Property::Address, Property::Country, Property::State, Property::City, Property::Zip_Code};
const std::vector<Property> BlastrCalloutViewController::blastrDetailsFields = {Property::Campaign_Score,
                                                                                Property::Note};
const std::vector<Property> BlastrCalloutViewController::socialMediaFields = {
    Property::WebSite, Property::FaceBook_Handle, Property::Twitter_Handle, Property::LinkedIn_handle};

// Copies the pointer, not the row: a new hand-off leaves this card with its old row, while a
// change inside the row object itself shows here too.
BlastrCalloutViewController::BlastrCalloutViewController() : subscriberViewModal_(blastrResultViewModal) {}

std::shared_ptr<BlastrCalloutViewController> BlastrCalloutViewController::vcInstanceFromStoryboard() {
  return cardFromStoryboard<BlastrCalloutViewController>();
}

// These texts do double duty: they are shown beside the values, and `titleForHeader` turns the
// first one of a section back into its property. Labels of different groups therefore have to stay
// distinct, or a section can end up under another group's title.
std::string BlastrCalloutViewController::labelFor(Property property) {
  switch (property) {
    case Property::Company_Name:
      return Blastr::Company_Name();
    case Property::Job_Title:
      return Blastr::Job_Title();
    case Property::Secondary_Email:
      return Blastr::Secondary_Email();
    case Property::Mobile:
      return Staffa::MobileNo();
    case Property::Phone:
      return Blastr::Phone();
    case Property::Address:
      return Blastr::Address();
    case Property::Country:
      return Blastr::Country();
    case Property::State:
      return Blastr::State();
    case Property::City:
      return Blastr::City();
    case Property::Zip_Code:
      return Blastr::ZipCode();
    case Property::Campaign_Score:
      return Blastr::Campaign_score();
    case Property::Note:
      return Blastr::Note();
    case Property::WebSite:
      return Blastr::WebSite();
    case Property::FaceBook_Handle:
      return Blastr::FaceBook_Handle();
    case Property::Twitter_Handle:
      return Blastr::Twitter_Handle();
    case Property::LinkedIn_handle:
      return Blastr::LinkedIn_handle();
    case Property::Contact_Email:
      return Staffa::EmailId();
    // A property without a case here shows its raw value. When adding one to a group, also add it
    // to the order in `getcampaignPropertyfor`, or a section that starts with it gets an empty
    // title.
    default:
      return std::string(searchclient::rawValue(property));
  }
}

// Works as the reverse of `labelFor` by building each label anew and comparing the whole text, so
// it follows whatever wording `labelFor` returns at that moment.
std::optional<Property> BlastrCalloutViewController::getcampaignPropertyfor(const std::string& displayName) {
  // Tried in this order: the first equal label wins.
  static const Property order[] = {Property::Note,
                                   Property::State,
                                   Property::Phone,
                                   Property::Mobile,
                                   Property::Contact_Email,
                                   Property::Secondary_Email,
                                   Property::FaceBook_Handle,
                                   Property::Address,
                                   Property::City,
                                   Property::Zip_Code,
                                   Property::Job_Title,
                                   Property::Company_Name,
                                   Property::Country,
                                   Property::WebSite,
                                   Property::Campaign_Score,
                                   Property::Twitter_Handle,
                                   Property::LinkedIn_handle};
  for (const auto property : order) {
    if (labelFor(property) == displayName) return property;
  }
  return std::nullopt;
}

std::pair<BlastrCalloutViewController::Sections, std::vector<DataLabelAndValue>>
BlastrCalloutViewController::getDataSource(const BlastrCalloutRequest::Fields& calloutFeilds) const {
  // Without a subscriber the title and subtitle are empty, but the three fixed header rows are
  // still made, so their positions don't shift.
  const auto title = subscriberViewModal_ ? subscriberViewModal_->getTitle() : std::string();
  const auto subtitle = subscriberViewModal_ ? subscriberViewModal_->getSubTitle() : std::string();
  // The bar mails the last of these: the subscriber's address.
  std::vector<DataLabelAndValue> header = {
      {kNameLabel, title}, {kDesignationLabel, subtitle}, {Staffa::EmailId(), subtitle}};
  Sections sections;
  // Groups without a field in the record leave no section behind. A record with only Mobile and
  // City gives two sections of one row each, and a header of four rows: the three fixed ones and
  // Mobile. Section numbers therefore don't match positions in `groups()`.
  for (const auto& group : groups()) {
    std::vector<DataLabelAndValue> rows;
    for (const auto property : *group.fields) {
      const auto text = calloutFeilds.find(property);
      if (text == calloutFeilds.end()) continue;
      rows.push_back({labelFor(property), text->second});
      // Contact fields go into the header as well as their section, using the row just added.
      if (group.fields == &personalInfoFields) header.push_back(rows.back());
    }
    if (!rows.empty()) sections.push_back(std::move(rows));
  }
  return {std::move(sections), std::move(header)};
}

void BlastrCalloutViewController::viewDidLoad() {
  UserDetailsCalloutViewController::viewDidLoad();
  // The weak pointer lets the card go away before the block runs; the block then does nothing.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<BlastrCalloutViewController>())] {
    const auto self = weak.lock();
    if (!self) return;
    const auto background = ThemeService::sharedInstance().theme()->viewBackGroundColor();
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             self->peopleMetaView, self->empName, self->department, self->designation, self->inOutStatus}) {
      if (part) part->setBackgroundColor(background);
    }
    const auto table = self->empDetailsTableView;
    table->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    // Both nibs have to be registered under the same names that `viewForHeader` and `cellForRow`
    // dequeue by, and before the request can bring rows.
    if (const auto nib = ui::Nib::named(SettingsHeaderViewCell::kNibName)) {
      table->registerHeaderFooterNib(*nib, SettingsHeaderViewCell::kNibName);
    }
    if (const auto nib = ui::Nib::named(CardViewCell::kNibName))
      table->registerNib(*nib, CardViewCell::kNibName);
    self->blastrDataSource.clear();
    const auto& row = self->subscriberViewModal_;
    if (self->empName) {
      self->empName->setText(row ? row->getTitle() : std::string());
      self->empName->setHidden(false);
    }
    if (self->designation) {
      self->designation->setText(row ? row->getSubTitle() : std::string());
      self->designation->setHidden(false);
    }
    // Made and started before the request, since `searchAndLoadData` is what stops it: at once
    // without a subscriber, otherwise when the reply comes.
    self->activityLoader = KOSActivityIndicatorView::make(ui::Rect{}, self->view());
    self->activityLoader->startAnimating();
    self->searchAndLoadData();
  });
}

void BlastrCalloutViewController::searchAndLoadData() {
  if (!subscriberViewModal_) {
    // Nothing to ask for: the spinner stops and the request-failed view shows.
    if (activityLoader) activityLoader->stopAnimating();
    showUnknownError();
    return;
  }
  // The callback holds the card weakly, so a request still under way does not keep a closed card
  // alive.
  BlastrCalloutRequest::fetch(
      BlastrCalloutRequest::subscriberOrList(*subscriberViewModal_),
      [weak = std::weak_ptr(sharedAs<BlastrCalloutViewController>())](
          std::optional<BlastrCalloutRequest::Fields> fields) {
        const auto self = weak.lock();
        if (!self) return;
        if (self->activityLoader) self->activityLoader->stopAnimating();
        // No fields means a failed request or an answer of another kind; both show the same error
        // view, with the separator lines turned off.
        if (!fields) {
          self->showUnknownError();
          self->empDetailsTableView->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
          performUIUpdatesOnMain([weak] {
            if (const auto card = weak.lock()) card->empDetailsTableView->reloadData();
          });
          return;
        }
        auto [sections, header] = self->getDataSource(*fields);
        // The sections are stored before the block below reloads the table, so that reload counts
        // and draws the new ones.
        self->blastrDataSource = std::move(sections);
        performUIUpdatesOnMain([weak, header = std::move(header)] {
          const auto card = weak.lock();
          if (!card) return;
          // Stored before `configureQuickAction` runs at the end of the block, so the buttons are
          // set up with this record's header rows in place.
          card->setCallOutResult(CallOutResult{header});
          const auto table = card->empDetailsTableView;
          table->setDataSource(card);
          table->setDelegate(card);
          // A retry's rows take the place of the error view.
          table->setBackgroundView(nullptr);
          table->reloadData();
          card->configureQuickAction();
        });
      });
}

void BlastrCalloutViewController::showUnknownError() {
  // The card passes itself along because the error view's retry comes back to its
  // `searchAndLoadData`.
  TableViewHelper::SearchResultError(sharedAs<BlastrCalloutViewController>(), SearchResultErrorType::unKnown);
}

int BlastrCalloutViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(blastrDataSource.size());
}

int BlastrCalloutViewController::numberOfRows(ui::TableView&, int section) {
  // Gives 0 for a section outside the list: with two sections, both -1 and 2 have no rows.
  // `cellForRow` and `titleForHeader` rely on this before they index `blastrDataSource`.
  if (section < 0 || static_cast<std::size_t>(section) >= blastrDataSource.size()) return 0;
  return static_cast<int>(blastrDataSource[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> BlastrCalloutViewController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
  const auto cell = std::dynamic_pointer_cast<CardViewCell>(
      tableView.dequeueReusableCell(CardViewCell::kNibName, indexPath));
  // One comparison covers section and row: an unknown section counts 0 rows, so row 0 is already
  // past its end and the indexing below is not reached.
  if (!cell || indexPath.row >= numberOfRows(tableView, indexPath.section))
    return std::make_shared<ui::TableViewCell>();
  const auto label = cell->dataLabel.lock();
  const auto value = cell->dataValue.lock();
  if (label && value) {
    // Both texts take the label's typeface at the fixed size 18. Starting from that size, and not
    // from the one a reused cell already carries, keeps the result the same however often the cell
    // is recycled.
    const auto font = label->font().withSize(kRowFontSize);
    customFontScaleFactor(*label, font);
    customFontScaleFactor(*value, font);
  }
  cell->setKeyValue(
      blastrDataSource[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

std::optional<std::string> BlastrCalloutViewController::titleForHeader(ui::TableView& tableView,
                                                                       int section) {
  // An empty section has no first row to read, so this has to come before `front()`.
  if (numberOfRows(tableView, section) == 0) return "";
  const auto property =
      getcampaignPropertyfor(blastrDataSource[static_cast<std::size_t>(section)].front().dataLabel);
  if (!property) return "";
  // Finds the group that lists the property: a section starting with the Country label belongs to
  // `contactAdressFields` and is titled "Contact Address". A property that is in no group, such as
  // Contact_Email, gives an empty title.
  for (const auto& group : groups()) {
    if (holds(*group.fields, *property)) return group.title;
  }
  return "";
}

std::shared_ptr<ui::View> BlastrCalloutViewController::viewForHeader(ui::TableView& tableView, int section) {
  const auto header = std::dynamic_pointer_cast<SettingsHeaderViewCell>(
      tableView.dequeueReusableHeaderFooterView(SettingsHeaderViewCell::kNibName));
  if (!header) return nullptr;
  // The text depends on the section, so it is set right away; an empty title still leaves the
  // indent.
  if (const auto name = header->headerName())
    name->setText(kHeaderIndent + titleForHeader(tableView, section).value_or(""));
  // The styling is the same for all sections, so it does no harm if the header has been reused for
  // another one before the block runs. A header that is gone by then is skipped.
  performUIUpdatesOnMain([weak = std::weak_ptr(header)] {
    const auto shown = weak.lock();
    if (!shown) return;
    const auto card = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
    shown->setBackgroundColor(card);
    if (const auto& background = shown->backgroundView()) background->setBackgroundColor(card);
    const auto name = shown->headerName();
    if (!name) return;
    customFontScaleFactor(*name, name->font().withSize(kHeaderFontSize));
    name->setBackgroundColor(card);
    // The label is made just to read its text colour, so the headers follow the subtitle style
    // instead of naming a colour here.
    name->setTextColor(KSLabel::make<KSSubtitleLabel>()->textColor());
  });
  return header;
}

double BlastrCalloutViewController::heightForHeader(ui::TableView&, int) {
  return ui::TableView::kAutomaticDimension;
}

// At 0.001 the footer leaves no visible gap before the next section's header.
double BlastrCalloutViewController::heightForFooter(ui::TableView&, int) { return kFooterHeight; }

double BlastrCalloutViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  return ui::TableView::kAutomaticDimension;
}

double BlastrCalloutViewController::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  // A guess of 60 for rows the table has not yet measured; the automatic height replaces it.
  return kEstimatedRowHeight;
}

}  // namespace searchkit
