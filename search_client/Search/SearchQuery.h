#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchclient {

// What the user typed, and the contact picked with the mention chip (-1: nobody mentioned).
class SearchQuery {
 public:
  static constexpr std::int64_t kNoMentionedUser = -1;

  std::optional<std::string> query() const { return query_; }
  void setQuery(std::optional<std::string> query) { query_ = std::move(query); }
  std::optional<std::int64_t> mentionedUserKUID() const { return mentionedUserKUID_; }
  void setMentionedUserKUID(std::optional<std::int64_t> kuid) { mentionedUserKUID_ = kuid; }

 private:
  std::optional<std::string> query_ = std::string();
  std::optional<std::int64_t> mentionedUserKUID_ = kNoMentionedUser;
};

}  // namespace searchclient
