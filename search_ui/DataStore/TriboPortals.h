#pragma once

#include "search_ui/DataStore/ServicePortal.h"

namespace searchkit {

// A network of the social service.
class TriboPortals final : public ServicePortal<TriboPortals> {
 public:
  static constexpr const char* kEntityName = "TriboPortals";
};

}  // namespace searchkit
