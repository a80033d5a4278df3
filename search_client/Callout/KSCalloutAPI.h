#pragma once

#include "search_client/Callout/CalloutAPI.h"

namespace searchclient {

// The default callout family.
class KSCalloutAPI : public CalloutAPI {};

}  // namespace searchclient
