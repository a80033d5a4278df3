#pragma once

#include <cstddef>

namespace platform::ui {

// A range of a text in bytes of its UTF-8 form.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }

  bool operator==(const TextRange&) const = default;
};

}  // namespace platform::ui
