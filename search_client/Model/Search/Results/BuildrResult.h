#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/BuildrAppCategory.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// An application of the low-code service. The entity id is the application id in decimal.
class BuildrResult : public SearchResult {
 public:
  // Fails naming "aId" when absent.
  static SearchResultOutcome<BuildrResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<BuildrResult> buildrResultsFromResponse(const nlohmann::json& results);

  std::int64_t appID() const { return appID_; }
  const std::string& linkName() const { return linkName_; }
  const std::string& applicationName() const { return applicationName_; }
  // The owner's name, which with the link name addresses the application.
  const std::string& authorName() const { return authorName_; }
  const std::optional<std::int64_t>& authorKUID() const { return authorKUID_; }
  const std::optional<BuildrAppCategory>& appCategory() const { return appCategory_; }
  // As the server wrote it.
  const std::string& creationTime() const { return creationTime_; }
  const std::optional<std::string>& scopeName() const { return scopeName_; }

  std::int64_t getAppID() const { return appID_; }
  std::string getAppLinkName() const { return linkName_; }
  std::string getAppName() const { return applicationName_; }
  std::string getAppAuthorName() const { return authorName_; }
  std::string getAppCreationTime() const { return creationTime_; }
  std::optional<std::string> getScopeName() const { return scopeName_; }
  std::int64_t getAuthorKUID() const { return authorKUID_.value_or(-1); }
  // A missing, zero, unknown or unreadable category reads as a standard application.
  BuildrAppCategory getAppCategory() const { return appCategory_.value_or(BuildrAppCategory::standard); }

  bool operator==(const BuildrResult& other) const { return entityID() == other.entityID(); }

 private:
  explicit BuildrResult(const JSONFieldReader& fields);

  std::int64_t appID_;
  std::string linkName_;
  std::string applicationName_;
  std::string authorName_;
  std::optional<std::int64_t> authorKUID_;
  std::optional<BuildrAppCategory> appCategory_;
  std::string creationTime_;
  std::optional<std::string> scopeName_;
};

}  // namespace searchclient
