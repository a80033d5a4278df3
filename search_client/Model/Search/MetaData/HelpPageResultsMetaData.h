#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// Where the help site's articles are shown and opened; it names no account.
class HelpPageResultsMetaData : public SearchResultsMetaData {
 public:
  // Every key is optional: never empty.
  static std::shared_ptr<HelpPageResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

  const std::string& renderingDomain() const { return renderingDomain_; }
  // The host an article opens on, before its path.
  const std::string& openingDomain() const { return openingDomain_; }
  const std::optional<std::string>& portalID() const { return portalID_; }
  std::int64_t numberOfResults() const { return numberOfResults_; }

 private:
  HelpPageResultsMetaData(std::string renderingDomain, std::string openingDomain,
                          std::optional<std::string> portalID, std::int64_t numberOfResults);

  std::string renderingDomain_;
  std::string openingDomain_;
  std::optional<std::string> portalID_;
  std::int64_t numberOfResults_;
};

}  // namespace searchclient
