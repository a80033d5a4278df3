#pragma once

#include <string>
#include <vector>

#include "platform/foundation/UTF16.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/TextRange.h"

namespace platform::ui {

// Text as runs that each carry their attributes. Neighbouring runs with equal attributes are
// kept as one, and empty runs are dropped, so equal texts compare equal.
class AttributedString {
 public:
  struct Run {
    std::string text;
    TextAttributes attributes;

    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  void append(std::string text, TextAttributes attributes = {});
  void append(const AttributedString& other);
  // Lays `attributes` over the text in `range`; false (and no change) when the range does not
  // lie within the text.
  bool addAttributes(const TextAttributes& attributes, TextRange range);
  // The same with the range in UTF-16 units; false also when it splits a character.
  bool addAttributesUTF16(const TextAttributes& attributes, UTF16Range range);

  std::string string() const;
  std::size_t length() const;
  std::size_t utf16Length() const { return UTF16::length(string()); }
  const std::vector<Run>& runs() const { return runs_; }

  bool operator==(const AttributedString&) const = default;

 private:
  std::vector<Run> runs_;
};

}  // namespace platform::ui
