#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/HelpaPortal.h"

namespace searchclient {

struct HelpaWidgetData {
  std::vector<HelpaPortal> helpaPortals;

  // The block's five positional objects unpacked; absent when the block is unusable, and reported
  // when it is short.
  static std::optional<HelpaWidgetData> fromBlock(const nlohmann::json& block,
                                                  const std::vector<std::string>& supportedModules);
};

}  // namespace searchclient
