#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// An article of the maker's help site. The entity id is the article's path.
class HelpPagesResult : public SearchResult {
 public:
  // Fails naming "path", then "service_name", when absent.
  static SearchResultOutcome<HelpPagesResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<HelpPagesResult> helpPageResultsFromResponse(const nlohmann::json& results);

  // The article's path on the help site.
  const std::string& webSitePath() const { return webSitePath_; }
  // Plain text, its markup dropped.
  const std::optional<std::string>& summary() const { return summary_; }
  // The application the article belongs to.
  const std::string& serviceName() const { return serviceName_; }
  const std::optional<std::string>& title() const { return title_; }
  bool isCalloutSupportedPage() const { return isCalloutSupportedPage_; }
  const std::optional<std::string>& articleID() const { return articleID_; }

  std::string getServiceName() const { return serviceName_; }
  std::optional<std::string> getArticleID() const { return articleID_; }
  std::optional<std::string> getSummary() const { return summary_; }
  bool getCalloutAvailablity() const { return isCalloutSupportedPage_; }
  std::optional<std::string> getPath() const { return webSitePath_; }
  std::optional<std::string> getTitle() const { return title_; }

  bool operator==(const HelpPagesResult& other) const { return webSitePath_ == other.webSitePath_; }

 private:
  explicit HelpPagesResult(const JSONFieldReader& fields);

  std::string webSitePath_;
  std::optional<std::string> summary_;
  std::string serviceName_;
  std::optional<std::string> title_;
  bool isCalloutSupportedPage_;
  std::optional<std::string> articleID_;
};

}  // namespace searchclient
