#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyValue.h"

namespace searchclient {

// Reads a bundle's property list as a dictionary; every failure gives an empty one.
class BundlePropertyList {
 public:
  // `plistName` is "<name>.<type>" with exactly one dot; the main bundle when none is given.
  static platform::PropertyValue::Dictionary contentsOfFile(const std::string& plistName,
                                                            const std::optional<platform::Bundle>& bundle);
};

}  // namespace searchclient
