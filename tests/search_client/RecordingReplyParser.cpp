/*
 * Notes each reply it is handed, then answers from the scripted public fields instead of parsing.
 * Searches and streamed blocks go into one shared list, so handed() shows them in the order they
 * arrived.
 */
#include "tests/search_client/RecordingReplyParser.h"

#include <memory>

#include "search_client/Model/Search/Results/SearchResults.h"

namespace searchclienttest {

searchclient::SearchReplyParser::SearchResultsOutcome RecordingReplyParser::searchResultsFromResponse(
    const std::string& searchString, const nlohmann::json& results) const {
  {
    std::lock_guard lock(mutex_);
    handed_.push_back({searchString, results});
  }
  // The reply is already noted by now, so a scripted failure still shows up in handed().
  if (malformedService) return searchclient::SearchResponseFormatError::invalidFormat(*malformedService);
  return std::make_shared<searchclient::SearchResults>(searchString);
}

searchclient::SearchReplyParser::ServiceBlock RecordingReplyParser::streamedServiceResults(
    const std::string& serviceName, const nlohmann::json& block) const {
  std::lock_guard lock(mutex_);
  handed_.push_back({serviceName, block});
  return streamedBlock;
}

std::vector<RecordingReplyParser::Handed> RecordingReplyParser::handed() const {
  std::lock_guard lock(mutex_);
  return handed_;
}

}  // namespace searchclienttest
