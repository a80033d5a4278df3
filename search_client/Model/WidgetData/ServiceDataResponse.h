#pragma once

#include <vector>

#include "search_client/Model/APIResponse.h"
#include "search_client/Model/WidgetData/HelpaModule.h"
#include "search_client/Model/WidgetData/QuilloFolder.h"
#include "search_client/Model/WidgetData/QuilloTag.h"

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
