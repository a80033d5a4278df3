#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace searchkit {

class ServiceIconUtils {
 public:
  // The service's coloured icon from the framework's bundle; none for a key without one.
  static std::shared_ptr<const platform::ui::Image> getServiceIcon(const std::string& serviceName);
};

}  // namespace searchkit
