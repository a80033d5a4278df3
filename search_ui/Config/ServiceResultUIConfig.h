#pragma once

#include <map>
#include <memory>
#include <string>

#include "search_ui/Config/FieldUIConfig.h"

namespace searchkit {

// The drawing of one service's result rows, field key by field key.
class ServiceResultUIConfig {
 public:
  std::map<std::string, std::shared_ptr<FieldUIConfig>> fieldVsUIConfig;
};

}  // namespace searchkit
