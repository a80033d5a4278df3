#pragma once

#include <optional>
#include <string>

#include "app/PVAPIMethods.h"

namespace keyvant {

// What every object of the app can do.
class NSObjectExtension {
 public:
  // The endpoint's full URL: the given base (an empty one counts), else the current account's
  // base URL, else the configuration's accounts server, followed by the path as it is.
  static std::string getURL(const PVAPIMethods& forMethod, const std::optional<std::string>& havingBaseURL);
};

}  // namespace keyvant
