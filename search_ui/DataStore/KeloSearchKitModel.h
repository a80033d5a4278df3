#pragma once

#include "platform/objectstore/ObjectModel.h"

namespace searchkit {

// The framework's 26 entities: the 23 widget-data tables, then the user's contacts, saved
// searches and recent searches.
platform::objectstore::ObjectModel keloSearchKitModel();

}  // namespace searchkit
