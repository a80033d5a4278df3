#pragma once

#include <filesystem>

namespace searchkittest {

// The host app's bundle in the device directory, its property list pointing the search at the
// local search server's host; it becomes the main bundle.
void installHostPointingAtLocalSearch(const std::filesystem::path& deviceDirectory);
// The framework, the search client and their process-wide values back to a fresh process's.
void resetSearchProcessState();

}  // namespace searchkittest
