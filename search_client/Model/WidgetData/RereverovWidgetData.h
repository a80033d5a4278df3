/*
 * Holds the organisations as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/RereverovOrg.h"

namespace searchclient {

struct RereverovWidgetData {
  std::vector<RereverovOrg> organizations;
};

}  // namespace searchclient
