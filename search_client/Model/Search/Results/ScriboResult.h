/*
 * Holds one document as a read-only record, obtained through the static functions because the
 * constructor is private. Unlike the numeric ids of address book or customer-relationship records,
 * the document id is text throughout.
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

// Named just for the constructor's reference parameter.
class JSONFieldReader;

// A document of the document services. The entity id is the document id.
class ScriboResult : public SearchResult {
 public:
  // Fails naming "document_id" when absent.
  static SearchResultOutcome<ScriboResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<ScriboResult> scriboResultsFromResponse(const nlohmann::json& results);

  const std::string& docID() const { return docID_; }
  const std::optional<std::string>& docName() const { return docName_; }
  // Never absent: the empty text when the server sent none.
  const std::optional<std::string>& docAuthor() const { return docAuthor_; }
  // Absent when the item's type was missing or empty.
  const std::optional<std::string>& docType() const { return docType_; }
  const std::string& serviceName() const { return serviceName_; }
  // Optional by type, yet the constructor fills it every time, with "explorer" or "unknown" if the
  // item has no extension.
  const std::optional<std::string>& docFileExtn() const { return docFileExtn_; }
  // Reads -1 when the item gave no time, so test for that before formatting it as a date.
  std::int64_t lastModifiedTime() const { return lastModifiedTime_; }

  std::optional<std::string> getDocName() const { return docName_; }
  std::optional<std::string> getAuthorName() const { return docAuthor_; }
  std::optional<std::string> getDocType() const { return docType_; }
  std::optional<std::string> getDocFileExtn() const { return docFileExtn_; }
  std::int64_t getLastModifiedTime() const { return lastModifiedTime_; }

  // Compares document ids alone; a renamed or modified document still equals its earlier record.
  bool operator==(const ScriboResult& other) const { return docID_ == other.docID_; }

 private:
  explicit ScriboResult(const JSONFieldReader& fields);

  std::string docID_;
  std::optional<std::string> docName_;
  std::optional<std::string> docAuthor_;
  std::optional<std::string> docType_;
  // Must stay declared before docFileExtn_, whose initial value is computed from it.
  std::string serviceName_;
  std::optional<std::string> docFileExtn_;
  std::int64_t lastModifiedTime_;
};

}  // namespace searchclient
