#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace localkelo {
class LocalKelo;
}
namespace searchclient {
class SearchResults;
}

namespace searchkittest {

// The host app's bundle in the device directory, its property list pointing the search at the
// local search server's host; it becomes the main bundle.
void installHostPointingAtLocalSearch(const std::filesystem::path& deviceDirectory);
// The contacts host led to the local search server, which serves the kit's image `imageName` as
// the photo of user `kuid`; true when the host could be routed.
bool serveContactPhoto(localkelo::LocalKelo& kelo, const std::string& kuid, const std::string& imageName);
// The framework, the search client and their process-wide values back to a fresh process's.
void resetSearchProcessState();
// The results of a plain search of every enabled service for `query` through the search client,
// `resultsPerService` asked for each; none when no reply came while `pumpUntil` waited.
std::shared_ptr<searchclient::SearchResults> searchEveryService(
    const std::string& query, int resultsPerService, const std::function<bool(std::function<bool()>)>& pumpUntil);

}  // namespace searchkittest
