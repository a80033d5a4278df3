#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace searchkit {

class KSTitleLabel;
class SavedSearches;

// A saved search of one of the user's services, by its name.
class SavedSearchSuggestionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SavedSearchSuggestionTableViewCell";

  SavedSearchSuggestionTableViewCell();

  // Holds the saved-search icon.
  std::shared_ptr<platform::ui::View> savedSearchImageView;
  std::shared_ptr<KSTitleLabel> savedSearchNameLabel;

  const std::shared_ptr<SavedSearches>& savedSearch() const { return savedSearch_; }
  // Fills the cell; none changes nothing.
  void setSavedSearch(std::shared_ptr<SavedSearches> savedSearch);

  void awakeFromNib() override;

 private:
  std::shared_ptr<SavedSearches> savedSearch_;
};

}  // namespace searchkit
