/*
 * Holds the services as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/WebSiteService.h"

namespace searchclient {

struct WebSiteWidgetData {
  std::vector<WebSiteService> services;
};

}  // namespace searchclient
