/*
 * Holds the networks as one block of widget data.
 */
#pragma once

#include <vector>

#include "search_client/Model/WidgetData/TriboNetwork.h"

namespace searchclient {

struct TriboWidgetData {
  std::vector<TriboNetwork> triboNetworks;
};

}  // namespace searchclient
