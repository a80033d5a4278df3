#pragma once

#include "search_client/WidgetData/WidgetDataAPI.h"

namespace searchclient {

// The default widget-data family.
class KSWidgetDataAPI : public WidgetDataAPI {};

}  // namespace searchclient
