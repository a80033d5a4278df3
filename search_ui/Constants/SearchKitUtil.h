#pragma once

#include <string>

namespace searchkit {

class SearchKitUtil {
 public:
  // The service's name in the user's language; a key of no known service comes back as it is.
  static std::string getServiceDisplayName(const std::string& serviceName);
};

}  // namespace searchkit
