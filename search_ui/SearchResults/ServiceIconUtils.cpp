#include "search_ui/SearchResults/ServiceIconUtils.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

std::shared_ptr<const platform::ui::Image> ServiceIconUtils::getServiceIcon(const std::string& serviceName) {
  if (serviceName.empty()) return nullptr;
  return platform::ui::Image::named("searchsdk-service-" + serviceName, KeloSearchKit::frameworkBundle());
}

}  // namespace searchkit
