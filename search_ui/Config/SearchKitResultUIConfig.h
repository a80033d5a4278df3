#pragma once

#include <map>
#include <memory>
#include <string>

#include "search_ui/Config/ServiceResultUIConfig.h"

namespace searchkit {

// Fonts and colours of result rows by service key. Start-up builds one and publishes it whole.
class SearchKitResultUIConfig {
 public:
  std::map<std::string, std::shared_ptr<ServiceResultUIConfig>> serviceNameVsResultUIConfig;
};

}  // namespace searchkit
