#pragma once

#include <memory>
#include <optional>

#include "search_ui/Settings/HistoryListViewCellDelegate.h"
#include "search_ui/Settings/SearchHistoryListScreen.h"

namespace searchkit {

// The manager of the signed-in user's recent searches: newest first, filtered by period and text,
// run again after a confirmation, deleted one by one or all at once. Main queue only.
class SearchHistoryViewController : public SearchHistoryListScreen, public HistoryListViewCellDelegate {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_SearchHistoryViewController";
  static constexpr const char* kSceneIdentifier = "SearchHistoryViewController";

  // Registers the storyboard and the row's nib.
  static void registerStoryboard();
  // The storyboard's initial screen; none when the storyboard is missing or holds another screen.
  static std::shared_ptr<SearchHistoryViewController> vcInstanceFromStoryboard();

  SearchHistoryViewController();

  void prefetchSearchResults() { fetchList(); }
  void addNoRecentSearchAvailable() { showEmptyState(); }
  void didPressBackButton() { goBack(); }
  void didPressDeleteAllSearchesButton() { confirmClearAll(); }
  void didTapDeleteHistoryItem(HistoryItemTableViewCell& cell) override;

 protected:
  std::optional<std::int64_t> ownerKUID() const override { return currentUserKUID(); }
  std::optional<platform::objectstore::Predicate> listPredicate() const override;
  std::string screenTitle() const override;
  std::string clearAllTitle() const override;
  void fill(platform::ui::TableViewCell& cell,
            const std::shared_ptr<platform::objectstore::ManagedObject>& entry) override;
  std::string rerunText(platform::ui::TableViewCell& cell,
                        const platform::objectstore::ManagedObject& entry) override;
  bool rerun(const std::shared_ptr<platform::objectstore::ManagedObject>& entry) override;
};

}  // namespace searchkit
