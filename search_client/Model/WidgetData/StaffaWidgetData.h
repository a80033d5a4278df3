/*
 * Holds the departments as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/StaffaDepartment.h"

namespace searchclient {

struct StaffaWidgetData {
  std::vector<StaffaDepartment> departments;
};

}  // namespace searchclient
