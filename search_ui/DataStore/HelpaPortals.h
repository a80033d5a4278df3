#pragma once

#include "search_ui/DataStore/ServicePortal.h"

namespace searchkit {

// A portal of the help desk.
class HelpaPortals final : public ServicePortal<HelpaPortals> {
 public:
  static constexpr const char* kEntityName = "HelpaPortals";
};

}  // namespace searchkit
