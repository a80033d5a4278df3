#pragma once

#include <memory>
#include <optional>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Suggestions/SuggestionSectionTypes.h"
#include "search_ui/Suggestions/SuggestionViewMoreDelegate.h"

namespace platform::ui {
class Button;
}

namespace searchkit {

// The "Show more" footer of a full suggestion section.
class SuggestionFooterTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SuggestionFooterTableViewCell";

  SuggestionFooterTableViewCell();

  std::shared_ptr<platform::ui::Button> viewMoreButton;
  std::optional<SuggestionSectionTypes> sectionType;
  std::weak_ptr<SuggestionViewMoreDelegate> delegate;

  void awakeFromNib() override;
  // The button takes the whole footer, the room a finger has to tap "Show more".
  void layoutSubviews() override;
  void didPressViewMore();
};

}  // namespace searchkit
