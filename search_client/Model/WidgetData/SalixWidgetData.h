/*
 * Holds the modules as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/SalixModule.h"

namespace searchclient {

struct SalixWidgetData {
  std::vector<SalixModule> salixModules;
};

}  // namespace searchclient
