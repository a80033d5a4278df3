#pragma once

#include <memory>
#include <optional>

#include "search_ui/Settings/SearchHistoryListScreen.h"

namespace searchkit {

class SavedSearchItemTableViewCell;

// The manager of the signed-in user's saved searches of the services in their service order:
// newest first, filtered by period and name, restored on the results screen after a confirmation,
// deleted by swipe or all at once, each with its system search item. Main queue only.
class SavedSearchViewController : public SearchHistoryListScreen {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_SavedSearchViewController";
  static constexpr const char* kSceneIdentifier = "SavedSearchViewController";

  // Registers the storyboard and the row's nib.
  static void registerStoryboard();
  // The storyboard's initial screen; none when the storyboard is missing or holds another screen.
  static std::shared_ptr<SavedSearchViewController> vcInstanceFromStoryboard();

  // Reads the user's service order once, for the life of the screen.
  SavedSearchViewController();

  // The user's saved searches of the services in their order ("all" alone when none is stored);
  // none without a user id.
  const std::optional<platform::objectstore::Predicate>& accountPredicate() const {
    return accountPredicate_;
  }

  void addNoSavedSearchAvailable() { showEmptyState(); }
  void didPressBack() { goBack(); }
  void deleteAllSavedSearches() { clearAll(); }
  void didTapDeleteSavedSearchItem(SavedSearchItemTableViewCell& cell);
  void didPressDeleteAllSavedSearchesButton() { confirmClearAll(); }

 protected:
  std::optional<std::int64_t> ownerKUID() const override { return kuid_; }
  std::optional<platform::objectstore::Predicate> listPredicate() const override { return accountPredicate_; }
  std::string screenTitle() const override;
  std::string clearAllTitle() const override;
  void fill(platform::ui::TableViewCell& cell,
            const std::shared_ptr<platform::objectstore::ManagedObject>& entry) override;
  std::string rerunText(platform::ui::TableViewCell& cell,
                        const platform::objectstore::ManagedObject& entry) override;
  bool rerun(const std::shared_ptr<platform::objectstore::ManagedObject>& entry) override;
  // The theme's navigation-bar colour, as the bar above.
  TableHeaderColors tableHeaderColors() const override;
  // The decimal save time.
  std::optional<std::string> indexItemOf(const platform::objectstore::ManagedObject& entry) override;

 private:
  std::optional<std::int64_t> kuid_;
  std::optional<platform::objectstore::Predicate> accountPredicate_;
};

}  // namespace searchkit
