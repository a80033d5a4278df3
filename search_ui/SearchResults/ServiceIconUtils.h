#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace searchkit {

class ServiceIconUtils {
 public:
  // The service's coloured icon from the framework's bundle; none for a key without one or an
  // asset missing from the bundle.
  static std::shared_ptr<const platform::ui::Image> getServiceIcon(const std::string& serviceName);
  // The asset the service's icon is kept under; none for a key without an icon.
  static std::optional<std::string> assetName(const std::string& serviceName);
};

}  // namespace searchkit
