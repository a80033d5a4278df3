#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/Portal.h"
#include "search_ui/DataStore/SortByType.h"

namespace searchkit {

class DropDownFilterModule;

// What the portal headers of a results table ask of it. Main queue.
class MultiPortalDelegate {
 public:
  virtual ~MultiPortalDelegate() = default;

  // All-portals header tapped: shows that portal's stored rows.
  virtual void allPortalToSingle(const std::shared_ptr<Portal>& portal) = 0;
  virtual void singlePortalToAllPortal(const std::shared_ptr<Portal>& portal) = 0;
  virtual void changeCurrentPortalTo(const std::shared_ptr<Portal>& portal) = 0;
  // `portal` is none for a service shown without a portal choice.
  virtual void changeSortBy(SortByType type, const std::shared_ptr<Portal>& portal,
                            const std::string& serviceName) = 0;
  virtual void changeCurrentFilter(const std::shared_ptr<DropDownFilterModule>& filterModule,
                                   const std::string& selectedFilterName) = 0;
  // The order of the rows shown under the service's single-portal header, as their request asked
  // for it; none when the owner cannot tell.
  virtual std::optional<SortByType> sortOfShownRows(const std::string& /*serviceName*/) const {
    return std::nullopt;
  }
};

}  // namespace searchkit
