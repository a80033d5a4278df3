#include "search_client/Networks/DeviceDescription.h"

namespace searchclient {

// The stand-in phone's own description; the UI layer's device facts start from the same values.
std::string DeviceDescription::systemVersion() { return "17.0"; }

std::string DeviceDescription::model() { return "Phone"; }

}  // namespace searchclient
