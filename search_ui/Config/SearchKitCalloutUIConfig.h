#pragma once

namespace searchkit {

// Kept for hosts that set it; the callouts take their styling elsewhere.
class SearchKitCalloutUIConfig {};

}  // namespace searchkit
