#pragma once

#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "search_ui/DataStore/SortByType.h"

namespace searchkit {

// One container of a service (a mail account, a portal, an organisation, a workspace, a team) as
// the multi-portal results describe it; built from the store's rows, not stored.
class Portal {
 public:
  Portal(std::string pName, std::string pId, platform::ui::IndexPath set, std::string service)
      : serviceName_(std::move(service)),
        pName_(std::move(pName)),
        pID_(std::move(pId)),
        setIndexPath_(set) {}

  const std::string& serviceName() const { return serviceName_; }
  const std::string& pName() const { return pName_; }
  const std::string& pID() const { return pID_; }
  // The container's place in the service's list of portals.
  const platform::ui::IndexPath& setIndexPath() const { return setIndexPath_; }

  // The results section showing the container, once it has one.
  std::optional<int> tableViewSection;
  SortByType sortBy = SortByType::relavance;
  // Whether its results have been fetched.
  bool isSearched = false;

 private:
  std::string serviceName_;
  std::string pName_;
  std::string pID_;
  platform::ui::IndexPath setIndexPath_;
};

}  // namespace searchkit
