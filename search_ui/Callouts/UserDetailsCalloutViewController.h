#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SplitViewControllerDelegate.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Callouts/CallOutActionView.h"
#include "search_ui/Callouts/CallOutResult.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchclient {
class SearchResultsMetaData;
}

namespace searchkit {

class HelpaResultViewModel;
class ResultViewModel;
class SalixResultViewModel;
class TableViewController;

// The person card: a header (round photo, letters or icon; name; designation and department; the
// in/out badge), the bar of action buttons and a table of label/value rows, all from
// `callOutResult`. The Staffa, contact and Blastr cards take over its scene. Main thread only.
class UserDetailsCalloutViewController : public AbstractCalloutViewController,
                                         public platform::ui::SplitViewControllerDelegate,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneName = "UserDetailsCalloutViewController";
  static constexpr const char* kRowCellName = "KeyValueTableViewCell";
  // The image shown without photo, letters or icon.
  static constexpr const char* kNoUserImageName = "searchsdk-nouser-image";
  static constexpr double kNoUserImageSide = 120;
  static constexpr double kImageInset = 10;
  static constexpr double kLettersFontSize = 70;
  static constexpr double kEstimatedRowHeight = 50;

  // A `Card` running the person card's scene; none without that scene.
  template <class Card>
  static std::shared_ptr<Card> cardFromStoryboard() {
    return CalloutStoryboards::takeOver<UserDetailsCalloutViewController, Card>(kSceneName, kSceneName);
  }

  // Outlets, made with the scene's views.
  std::shared_ptr<CallOutActionView> quickActionView;
  std::shared_ptr<platform::ui::View> peopleMetaView;
  std::weak_ptr<KSHeaderLabel> profileImageLabel;
  std::shared_ptr<ContactImageView> peopleImageView;
  std::shared_ptr<KSHeaderLabel> empName;
  std::shared_ptr<KSLargeSubtitleLabel> inOutStatus;
  std::shared_ptr<platform::ui::StackView> desigAndDepStackView;
  std::shared_ptr<KSLargeSubtitleLabel> designation;
  std::shared_ptr<KSLargeSubtitleLabel> department;
  // Made with the card, so that an error view can go behind it before the card loads.
  std::shared_ptr<platform::ui::TableView> empDetailsTableView = std::make_shared<platform::ui::TableView>();
  std::weak_ptr<platform::ui::View> separatorLine;
  std::weak_ptr<platform::ui::LayoutConstraint> quickActionWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> inOutStatusWidth;

  // The table's rows, in display order.
  std::vector<DataLabelAndValue> dataDictionary;
  // Set by the opener before the card loads.
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  // A kit-bundle image shown, padded, in place of a photo.
  std::optional<std::string> profileImageName;
  // The HR record key of the person's manager, handed to every row.
  std::optional<std::string> peoplePKID;
  std::shared_ptr<ResultViewModel> searchResult;
  // Held, not read.
  std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData;
  std::string serviceName;
  std::shared_ptr<HelpaResultViewModel> helpaResult;
  // Letters shown in place of a photo.
  std::optional<std::string> letterImageName;
  std::shared_ptr<SalixResultViewModel> salixResult;

  const std::optional<CallOutResult>& callOutResult() const { return callOutResult_; }
  // Appends the record's rows and action components to those held; clearing changes nothing.
  void setCallOutResult(std::optional<CallOutResult> result);
  const std::optional<std::string>& loadPhotoFromURL() const { return loadPhotoFromURL_; }
  // Loads the photo at that address into `peopleImageView`; a text that is no URL loads nothing.
  void setLoadPhotoFromURL(std::optional<std::string> url);

  // Pops the host screen's navigation, animated; nothing without one.
  virtual void didbackPress();
  // The components to the bar, its width to the width constraint.
  virtual void configureQuickAction();
  // The header's name, designation and department, and the rows table's look.
  virtual void configureUserDetails();
  // The photo, the letters, or an image.
  virtual void configureProfileImageView();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // On iPad, titles the results column "Search Results".
  void willChangeTo(platform::ui::SplitViewController& splitViewController,
                    platform::ui::SplitViewDisplayMode displayMode) override;

  // The rows table of the Staffa and contact cards: one section of `dataDictionary`.
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;

 protected:
  // Registers the row cell and makes the card the table's data source and delegate.
  void showRowsTable();
  // The current theme's "viewBackGroundColor".
  static platform::ui::Color viewBackGroundColor();

 private:
  std::weak_ptr<UserDetailsCalloutViewController> weakSelf() {
    return sharedAs<UserDetailsCalloutViewController>();
  }
  void showLetters();
  void showImage(std::shared_ptr<const platform::ui::Image> image, const platform::ui::Color& background,
                 bool padded, double side);

  // The bar's components, in button order.
  std::vector<DataLabelAndValue> quickActionComponents;
  std::optional<CallOutResult> callOutResult_;
  std::optional<std::string> loadPhotoFromURL_;
};

}  // namespace searchkit
