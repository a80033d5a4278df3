#include "search_ui/Suggestions/SavedSearchSuggestionTableViewCell.h"

#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Suggestions/SuggestionCellStyle.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

namespace {

constexpr const char* kSavedSearchSuggestionIcon = "searchsdk-save";

}  // namespace

SavedSearchSuggestionTableViewCell::SavedSearchSuggestionTableViewCell()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier),
      savedSearchImageView(std::make_shared<platform::ui::View>(platform::ui::Rect(16, 8, 40, 40))),
      savedSearchNameLabel(KSLabel::make<KSTitleLabel>(platform::ui::Rect(64, 14, 260, 22))) {
  contentView()->addSubview(savedSearchImageView);
  contentView()->addSubview(savedSearchNameLabel);
}

void SavedSearchSuggestionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  SuggestionCellStyle::apply(*this);
  SuggestionCellStyle::addIcon(*savedSearchImageView, kSavedSearchSuggestionIcon);
}

void SavedSearchSuggestionTableViewCell::setSavedSearch(std::shared_ptr<SavedSearches> savedSearch) {
  if (!savedSearch) return;
  savedSearch_ = std::move(savedSearch);
  SuggestionTerm::show(*savedSearchNameLabel, savedSearch_->saved_search_name().value_or(""), SuggestionTerm::typed());
}

}  // namespace searchkit
