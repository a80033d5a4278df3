#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// A post of the social-intranet service. The entity id is the post id in decimal.
class TriboResult : public SearchResult {
 public:
  // The kind of post.
  enum class ResultType { Feeds, Forums, Unsupported };
  // "sid", "bid", "notsupported".
  static std::string_view rawValue(ResultType type);
  // Absent for any other text.
  static std::optional<ResultType> resultTypeFromRawValue(std::string_view value);

  // Fails naming "id" when absent.
  static SearchResultOutcome<TriboResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<TriboResult> triboResultsFromResponse(const nlohmann::json& results);

  std::int64_t postID() const { return postID_; }
  // Decoded, on one line with single spaces.
  const std::optional<std::string>& postTitle() const { return postTitle_; }
  // Where the post was made.
  const std::optional<std::string>& postedIn() const { return postedIn_; }
  const std::string& postURL() const { return postURL_; }
  const std::string& authorName() const { return authorName_; }
  std::int64_t authorKUID() const { return authorKUID_; }
  std::int64_t postTime() const { return postTime_; }
  bool hasAttachments() const { return hasAttachments_; }
  // Never absent.
  const std::optional<ResultType>& type() const { return type_; }

  std::string getPostURL() const { return postURL_; }
  std::optional<std::string> getPostTitle() const { return postTitle_; }
  std::int64_t getAuthorKUID() const { return authorKUID_; }
  std::string getAuthorName() const { return authorName_; }
  std::optional<std::string> getPostedIn() const { return postedIn_; }
  std::int64_t getPostTime() const { return postTime_; }
  bool doesHaveAttachments() const { return hasAttachments_; }
  std::optional<ResultType> getPostType() const { return type_; }

  bool operator==(const TriboResult& other) const { return entityID() == other.entityID(); }

 private:
  explicit TriboResult(const JSONFieldReader& fields);

  std::int64_t postID_;
  std::optional<std::string> postTitle_;
  std::optional<std::string> postedIn_;
  std::string postURL_;
  std::string authorName_;
  std::int64_t authorKUID_;
  std::int64_t postTime_;
  bool hasAttachments_;
  std::optional<ResultType> type_;
};

}  // namespace searchclient
