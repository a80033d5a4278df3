#pragma once

#include "search_client/Config/BundlePropertyList.h"

namespace searchkit {

// The framework reads its property lists the way the search client reads its own.
using BundlePropertyList = searchclient::BundlePropertyList;

}  // namespace searchkit
