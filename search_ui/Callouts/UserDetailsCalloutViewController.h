#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchkit {

class ResultViewModel;
class TableViewController;

// The person card. The callout screens are still to come.
class UserDetailsCalloutViewController : public KSViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> empDetailsTableView = std::make_shared<platform::ui::TableView>();

  // Rows whose label is a person-card field are placed by field; the card's layout is still to come.
  std::optional<CallOutResult> callOutResult;
  std::string serviceName;
  std::shared_ptr<ResultViewModel> searchResult;
  std::weak_ptr<TableViewController> searchResultTableView;
  std::optional<platform::ui::IndexPath> resultCellIndexPath;
  std::shared_ptr<ResultViewModel> helpaResult;
  // The record key of the reporting person.
  std::string staffaPKID;
  std::string profileImageName;
  // Shown without a photo.
  std::string letterImageName;
};

// The person cards of employees and of contacts, made from the scene "UserDetailsCalloutViewController".
class StaffaCalloutViewController : public UserDetailsCalloutViewController {
 public:
  static std::shared_ptr<StaffaCalloutViewController> vcInstanceFromStoryboard() {
    return std::make_shared<StaffaCalloutViewController>();
  }
};
class ContactCalloutViewController : public UserDetailsCalloutViewController {
 public:
  static std::shared_ptr<ContactCalloutViewController> vcInstanceFromStoryboard() {
    return std::make_shared<ContactCalloutViewController>();
  }
};

}  // namespace searchkit
