/*
 * Declares the record of a reporting view, created by the static functions and without setters.
 * The id, name and type always hold a value, while the modification details may be absent. Plain
 * accessors expose the stored form; the get functions return copies and put a number in place of
 * an absent one.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/ChartrViewType.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// A view of the reporting service. Nothing is decoded. The entity id is the view id in decimal.
class ChartrResult : public SearchResult {
 public:
  // Fails naming "vId" when absent.
  static SearchResultOutcome<ChartrResult> fromDictionary(const nlohmann::json& dictionary);
  // Each item of the response is parsed as a view of this service.
  static SearchResultList<ChartrResult> chartrResultsFromResponse(const nlohmann::json& results);

  std::int64_t viewID() const { return viewID_; }
  const std::string& viewName() const { return viewName_; }
  ChartrViewType viewType() const { return viewType_; }
  // Empty when the server gave no readable time, which getLastModifiedTime() reports as 0.
  const std::optional<std::int64_t>& lastModifiedTime() const { return lastModifiedTime_; }
  const std::optional<std::string>& modifierName() const { return modifierName_; }
  const std::optional<std::int64_t>& modifierKUID() const { return modifierKUID_; }
  const std::optional<std::string>& modifierEmail() const { return modifierEmail_; }

  std::int64_t getViewID() const { return viewID_; }
  std::string getViewName() const { return viewName_; }
  std::optional<std::string> getModifierName() const { return modifierName_; }
  std::optional<std::string> getModifierEmail() const { return modifierEmail_; }
  ChartrViewType getChartrViewType() const { return viewType_; }
  // The fallback differs from the next getter's: an absent time reads 0, an absent user id -1.
  std::int64_t getLastModifiedTime() const { return lastModifiedTime_.value_or(0); }
  std::int64_t getModifierKuid() const { return modifierKUID_.value_or(-1); }

  // Two copies of a view with the same id are equal even if the name or modification time differs.
  bool operator==(const ChartrResult& other) const { return entityID() == other.entityID(); }

 private:
  explicit ChartrResult(const JSONFieldReader& fields);

  std::int64_t viewID_;
  std::string viewName_;
  // Never unset: a missing or unknown type text is stored as `other`.
  ChartrViewType viewType_;
  std::optional<std::int64_t> lastModifiedTime_;
  std::optional<std::string> modifierName_;
  std::optional<std::int64_t> modifierKUID_;
  std::optional<std::string> modifierEmail_;
};

}  // namespace searchclient
