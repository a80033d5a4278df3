#pragma once

#include <vector>

#include "search_client/Model/APIResponse.h"
#include "search_client/Model/WidgetData/HelpaWidgetData.h"
#include "search_client/Model/WidgetData/QuilloWidgetData.h"

namespace searchclient {

// The one piece a service-data reply carries; the other fields keep their initial values.
class ServiceDataResponse : public APIResponse {
 public:
  std::vector<QuilloTag> quilloTags;
  std::vector<QuilloFolder> quilloFolders;
  std::vector<HelpaModule> helpaModules;
  bool isStaffaUserAvailable = false;
};

}  // namespace searchclient
