#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search_ui/Callouts/BlastrCalloutRequest.h"
#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

namespace searchkit {

class BlastrResultViewModal;
class KOSActivityIndicatorView;

// A tapped Blastr subscriber as a person card: the name and address over a letter, mail and call
// buttons, and the subscriber's fields in up to five titled sections, fetched by the card itself.
// Main thread.
class BlastrCalloutViewController : public UserDetailsCalloutViewController {
 public:
  using Property = BlastrCalloutRequest::Property;
  using Sections = std::vector<std::vector<DataLabelAndValue>>;

  static constexpr double kEstimatedHeaderHeight = 40;
  static constexpr double kFooterHeight = 0.001;
  static constexpr double kEstimatedRowHeight = 60;
  static constexpr double kHeaderFontSize = 16;
  static constexpr double kRowFontSize = 18;

  // The groups in display order, with their section titles.
  static const std::vector<Property> companyInfoFields;
  static const std::vector<Property> personalInfoFields;
  static const std::vector<Property> contactAdressFields;
  static const std::vector<Property> blastrDetailsFields;
  static const std::vector<Property> socialMediaFields;

  // The opener's hand-off: the tapped subscriber, written before the card is made. Each card
  // keeps its own copy, so a second card or a late reply never shows another's rows. Main queue.
  static inline std::shared_ptr<BlastrResultViewModal> blastrResultViewModal;

  // Takes the subscriber handed off at that moment.
  BlastrCalloutViewController();
  // The person card's scene running this card.
  static std::shared_ptr<BlastrCalloutViewController> vcInstanceFromStoryboard();

  // The subscriber this card shows.
  const std::shared_ptr<BlastrResultViewModal>& subscriberViewModal() const { return subscriberViewModal_; }
  // Turns while the request runs.
  std::shared_ptr<KOSActivityIndicatorView> activityLoader;
  // The card's sections, each a list of rows.
  Sections blastrDataSource;

  // Asks for the subscriber's fields; also the error view's retry. Without a subscriber: the
  // error view and no request.
  virtual void searchAndLoadData();
  // The sections of the record's fields, and the header rows: name, designation and the mail
  // address from the row, then the contact fields.
  std::pair<Sections, std::vector<DataLabelAndValue>> getDataSource(
      const BlastrCalloutRequest::Fields& calloutFeilds) const;
  // The property a row label shows, by the card's labels; none for another text.
  static std::optional<Property> getcampaignPropertyfor(const std::string& displayName);
  // The label of a group's property.
  static std::string labelFor(Property property);

  void viewDidLoad() override;

  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeader(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForFooter(platform::ui::TableView& tableView, int section) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;

 private:
  void showUnknownError();

  std::shared_ptr<BlastrResultViewModal> subscriberViewModal_;
};

}  // namespace searchkit
