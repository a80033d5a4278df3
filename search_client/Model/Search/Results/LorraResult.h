/*
 * Holds one wiki page as plain values that the private constructor sets once and no method here
 * changes. Instances come from the static factories, and callers then read them through two sets
 * of accessors over the same fields.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// A forward declaration is enough, since the reader appears only as a reference parameter.
class JSONFieldReader;

// A page of the wiki service. The entity id is the page id in decimal.
class LorraResult : public SearchResult {
 public:
  // Fails naming "lorra_id" when absent.
  static SearchResultOutcome<LorraResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<LorraResult> lorraResultsFromResponse(const nlohmann::json& results);

  // -1 when the reply gave no usable page id.
  std::int64_t wikiDocID() const { return wikiDocID_; }
  std::int64_t wikiID() const { return wikiID_; }
  // The reference is valid only while this result lives.
  const std::optional<std::string>& wikiName() const { return wikiName_; }
  // Empty rather than absent when the server sent no author name.
  const std::string& wikiAuthor() const { return wikiAuthor_; }
  // Milliseconds since 1970.
  std::int64_t lastModifiedTime() const { return lastModifiedTime_; }
  std::int64_t wikiType() const { return wikiType_; }
  std::int64_t wilkiCatID() const { return wilkiCatID_; }
  std::int64_t authorKUID() const { return authorKUID_; }
  const std::optional<std::string>& authorDisplayName() const { return authorDisplayName_; }
  const std::optional<std::string>& lmAuthorDisplayName() const { return lmAuthorDisplayName_; }

  // Returns a copy, which may outlive the result, unlike the reference from wikiName().
  std::optional<std::string> getWikiName() const { return wikiName_; }
  std::int64_t getWikiID() const { return wikiID_; }
  std::int64_t getWikiCatID() const { return wilkiCatID_; }
  std::int64_t getWikiAuthorKUID() const { return authorKUID_; }
  std::optional<std::string> getAuthorDisplayName() const { return authorDisplayName_; }
  // Check for -1, the mark of an unknown time, before making a date of it, or it reads as one
  // millisecond before 1970.
  std::int64_t getLastModifiedTime() const { return lastModifiedTime_; }
  std::int64_t getWikiType() const { return wikiType_; }

 private:
  // Private, so that fromDictionary can check the required key first.
  explicit LorraResult(const JSONFieldReader& fields);

  std::int64_t wikiDocID_;
  std::int64_t wikiID_;
  std::optional<std::string> wikiName_;
  std::string wikiAuthor_;
  std::int64_t lastModifiedTime_;
  std::int64_t wikiType_;
  std::int64_t wilkiCatID_;
  std::int64_t authorKUID_;
  std::optional<std::string> authorDisplayName_;
  std::optional<std::string> lmAuthorDisplayName_;
};

}  // namespace searchclient
