#pragma once

#include <optional>
#include <string>

#include "platform/objectstore/ObjectModel.h"

namespace searchkit {

// The compiled store model ships in the framework bundle as "<name>.momd".
inline constexpr const char* kModelExtension = "momd";

// The framework's 26 entities, as the bundle's model file lists them, each made as its own class:
// the 23 widget-data tables, then the user's contacts, saved searches and recent searches. Stops
// the process when the model is missing or malformed; absent while it is there but cannot be read
// now (a failing disk), which is no fault of the framework's.
std::optional<platform::objectstore::ObjectModel> keloSearchKitModel(
    const std::string& modelName = "KeloSearchKitModel");

}  // namespace searchkit
