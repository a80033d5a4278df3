#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchkit {

// One comment of a social-intranet post.
struct TriboCommentData {
  // HTML.
  std::string content;
  // A comment the server sends without a usable id is still shown.
  std::optional<std::int64_t> id;
  std::string name;
  // As the server writes it.
  std::string time;
  // The author; -1 when the comment names none.
  std::int64_t kuid = -1;
};

}  // namespace searchkit
