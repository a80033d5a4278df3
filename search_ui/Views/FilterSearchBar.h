#pragma once

#include <optional>

#include "platform/ui/TextField.h"

namespace searchkit {

// The option search field of an expanded long section; the filter screen is its text delegate and
// tells it which section it searches.
class FilterSearchBar : public platform::ui::TextField {
 public:
  using TextField::TextField;

  // The filter screen's section whose options the field searches; none until the screen sets it.
  std::optional<int> section;

  void awakeFromNib() override;
  // Restyles the clear button after the normal layout.
  void layoutSubviews() override;
};

}  // namespace searchkit
