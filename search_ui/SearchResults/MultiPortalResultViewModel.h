#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"
#include "search_ui/DataStore/SortByType.h"

namespace searchkit {

class ServiceResultViewModel;

// The stored results of one portal of a service (or of a service without portals, at (0, 0)).
class MultiPortalResultViewModel {
 public:
  MultiPortalResultViewModel(platform::ui::IndexPath pSet, std::shared_ptr<ServiceResultViewModel> serviceSections)
      : portalSetIndex(pSet), serviceSections(std::move(serviceSections)) {}

  // The portal's place: section the set, row its position in the set.
  platform::ui::IndexPath portalSetIndex;
  std::shared_ptr<ServiceResultViewModel> serviceSections;
  bool hasMoreSections = false;
  // The order the request that brought the rows asked for; none when it asked for none.
  std::optional<SortByType> sortedBy;
};

}  // namespace searchkit
