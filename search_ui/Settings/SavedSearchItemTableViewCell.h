#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}  // namespace platform::ui

namespace searchkit {

class SavedSearches;

// A row of the saved-search manager: the saved-search icon, the name (its typed words marked
// while the user searches), the time and the service it was saved in. Main queue only.
class SavedSearchItemTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SavedSearchItemTableViewCell";

  static void registerNib();
  SavedSearchItemTableViewCell();

  std::weak_ptr<platform::ui::View> savedSearchIV;
  std::weak_ptr<platform::ui::Label> savedSearchName;
  std::weak_ptr<platform::ui::Label> savedTime;
  std::weak_ptr<platform::ui::Label> serviceName;

  std::optional<std::string> searchControllerQuery;
  bool isSearchBarActive = false;

  const std::shared_ptr<SavedSearches>& savedSearch() const { return savedSearch_; }
  // Fills the row; none changes nothing.
  void setSavedSearch(std::shared_ptr<SavedSearches> savedSearch);

  void awakeFromNib() override;

 private:
  std::shared_ptr<SavedSearches> savedSearch_;
};

}  // namespace searchkit
