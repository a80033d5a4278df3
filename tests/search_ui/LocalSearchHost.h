#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace searchclient {
class SearchResults;
}

namespace searchkittest {

// The host app's bundle in the device directory, its property list pointing the search at the
// local search server's host; it becomes the main bundle.
void installHostPointingAtLocalSearch(const std::filesystem::path& deviceDirectory);
// The framework, the search client and their process-wide values back to a fresh process's.
void resetSearchProcessState();
// The results of a plain search of every enabled service for `query` through the search client,
// `resultsPerService` asked for each; none when no reply came while `pumpUntil` waited.
std::shared_ptr<searchclient::SearchResults> searchEveryService(
    const std::string& query, int resultsPerService, const std::function<bool(std::function<bool()>)>& pumpUntil);

}  // namespace searchkittest
