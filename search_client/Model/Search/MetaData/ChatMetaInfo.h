#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchclient {

// What a chat search reply says about one chat.
class ChatMetaInfo {
 public:
  // `pcount` is the participant count as decimal text; 0 when it is not one.
  ChatMetaInfo(const std::string& pcount, std::string title, std::optional<std::string> owner);

  std::int64_t participantCount() const { return participantCount_; }
  const std::string& title() const { return title_; }
  const std::optional<std::string>& owner() const { return owner_; }

 private:
  std::int64_t participantCount_;
  std::string title_;
  std::optional<std::string> owner_;
};

}  // namespace searchclient
